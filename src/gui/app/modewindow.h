#pragma once
// Creates the top-level window of a run mode.
#include <QWidget>

#include "app/runmode.h"

namespace albumist::gui {

// The window is deleted when it closes; the application quits with its last window.
QWidget* CreateModeWindow(RunMode mode);

}  // namespace albumist::gui
