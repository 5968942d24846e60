#pragma once
// The processes that run a given executable file, found by their /proc/PID/exe, and their end.
// For processes a test did not start itself (the client starts its upload manager detached).
#include <sys/types.h>

#include <string>
#include <vector>

namespace albumist::test {

// The processes whose executable is the file `executable` (an absolute path), zombies left out.
std::vector<pid_t> ProcessesRunning(const std::string& executable);

// Ends them: SIGTERM, SIGKILL for those still there after `graceMs`; returns once none is left
// (or, should one never go, 10 s later).
void EndProcessesRunning(const std::string& executable, int graceMs = 5000);

}  // namespace albumist::test
