#include "processes.h"

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace albumist::test {

std::vector<pid_t> ProcessesRunning(const std::string& executable) {
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A zombie (or a process that just ended) has no executable link any more.
    std::error_code linkError;
    const fs::path exe = fs::read_symlink(entry.path() / "exe", linkError);
    if (!linkError && exe == fs::path(executable)) found.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return found;
}

void EndProcessesRunning(const std::string& executable, int graceMs) {
  for (pid_t pid : ProcessesRunning(executable)) kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
  // A killed process leaves /proc once the system has reaped it; that is not waited for forever.
  const auto lastLook = deadline + std::chrono::seconds(10);
  while (!ProcessesRunning(executable).empty() && std::chrono::steady_clock::now() < lastLook) {
    if (std::chrono::steady_clock::now() > deadline)
      for (pid_t pid : ProcessesRunning(executable)) kill(pid, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace albumist::test
