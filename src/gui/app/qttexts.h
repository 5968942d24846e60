#pragma once
// Qt's own texts (the buttons of message boxes, the file chooser's labels) in Chinese, like
// every text of the client.
class QCoreApplication;

namespace albumist::gui {

// Installs Qt's Chinese translations for the application; false when they are not installed
// (Qt's texts then stay English).
bool InstallChineseQtTexts(QCoreApplication& app);

}  // namespace albumist::gui
