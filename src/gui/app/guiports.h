#pragma once
// Installs the Qt implementations of core's ports: message boxes and the main-thread poster.
class QApplication;

namespace albumist::gui {

void InstallGuiPorts(QApplication& app);

}  // namespace albumist::gui
