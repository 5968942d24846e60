#pragma once
// A text carried into a page's script as a string literal (JSON's form, which any script reads),
// so quotes, backslashes and line breaks in it stay text and never become script.
#include <QString>

namespace albumist::gui {

QString ScriptStringLiteral(const QString& text);

}  // namespace albumist::gui
