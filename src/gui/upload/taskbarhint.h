#pragma once
// Keeping a window off the task bar without making it a tool window. A tool window is transient
// for the program on X11, and window managers then place it against an owner this process does
// not have (over the main window's corner, typically) instead of where the desktop puts new
// windows.
class QWidget;

namespace albumist::gui {

// Asks the window manager to leave the window out of the task bar and the pager. Call it each
// time before the window is mapped (its showEvent): the manager forgets the wish when the window
// is withdrawn. Does nothing on platforms other than X11.
void KeepOffTaskBar(QWidget& window);

}  // namespace albumist::gui
