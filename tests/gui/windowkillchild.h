#pragma once
// The client the window kill tests kill: started by this test program as a child of itself, it
// opens a saved work in the design window and saves it the way a customer does, saying "go" just
// before the customer's click that starts the save and "done" once the client says it is saved.
#include <string>
#include <vector>

namespace albumist::test {

inline constexpr const char* kWindowKillChildFlag = "--window-kill-child";

// args: "cart" or "export", the program folder, the work id, the name (the work's name for the
// cart, the order number for the export), and for the export the target folder. Nonzero when
// the client could not do its part.
int RunWindowKillChild(const std::vector<std::string>& args);

}  // namespace albumist::test
