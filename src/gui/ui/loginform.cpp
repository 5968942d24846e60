/*
 * Both dialog functions return false at once and show nothing.
 */
#include "gui/ui/loginform.h"

namespace albumist::gui {

bool ShowLoginDialog(ClientSession&, QWidget*, bool) { return false; }
bool ShowRegisterDialog(ClientSession&, QWidget*) { return false; }

}  // namespace albumist::gui
