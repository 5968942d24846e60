/*
 * Switches the web engine's sandbox off through its environment variable, only for root, and only
 * while that variable is unset.
 */
#include "gui/web/websandbox.h"

#include <unistd.h>

#include <cstdlib>

namespace albumist::gui {

bool TurnOffWebSandboxForRoot() {
  if (geteuid() != 0) return false;
  if (std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) return false;  // the caller decided already
  return setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1) == 0;
}

}  // namespace albumist::gui
