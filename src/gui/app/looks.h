#pragma once
// The client's looks, applied once at start: a font with Chinese glyphs and the stylesheets of
// "style/" beside the executable.
#include <QString>
#include <string>

class QApplication;

namespace albumist::gui {

// The first installed font family of our preference that has Chinese glyphs; empty when none.
QString ChineseFontFamily();

// "style/albumist.qss" first, then the other "style/*.qss" of the folder sorted by name,
// joined into one stylesheet. Empty when the folder holds none.
QString ReadStyleSheets(const std::string& programFolder);

// Font and stylesheet for the whole application.
void ApplyLooks(QApplication& app, const std::string& programFolder);

}  // namespace albumist::gui
