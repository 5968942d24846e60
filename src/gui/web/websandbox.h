#pragma once
// The web engine refuses to start as root with its sandbox on, and root is how these clients
// run in containers and on build machines. Ordinary users keep the sandbox.

namespace albumist::gui {

// Before the application object exists: as root, and unless the caller already chose, switches
// the web engine's sandbox off. True when it did.
bool TurnOffWebSandboxForRoot();

inline constexpr const char* kWebSandboxOffLogLine =
    "running as root: the web engine's sandbox is switched off (QTWEBENGINE_DISABLE_SANDBOX=1)";

}  // namespace albumist::gui
