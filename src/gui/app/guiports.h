#pragma once
// Installs the Qt implementations of core's ports: message boxes, the modal progress dialog and
// the main-thread poster.
#include "foundation/appcontext.h"

class QApplication;

namespace albumist::gui {

// Fills the context's message ports with Qt's boxes, its progress dialogs and its main-thread
// port with the event loop.
void InstallGuiPorts(QApplication& app, AppContext& context);

}  // namespace albumist::gui
