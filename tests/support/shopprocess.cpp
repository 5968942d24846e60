/*
 * Runs bin/shopd as a forked child with its output appended to a log file. Launch learns the port
 * by polling that log for the shop's "listening on" line. Stop sends SIGTERM and escalates to
 * SIGKILL. Restart relaunches on the port used before, which is only possible once Stop has
 * cleared pid. The pid and port fields hold all of the running state: pid > 0 means a live child,
 * and port > 0 means a reported port.
 */
#include "support/shopprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/clientsettings.h"
#include "support/shopseed.h"

namespace albumist::test {

// A trailing "/" is added unless one is already there. An empty dataDir stays empty.
ShopProcess::ShopProcess(std::string dataDir, std::string logPath, std::vector<std::string> extraArgs)
    : dataFolder(dataDir.empty() || dataDir.back() == '/' ? dataDir : dataDir + "/"),
      logFile(std::move(logPath)),
      extraArgs(std::move(extraArgs)) {
  // The seed files are linked in before the launch, so the shop finds them at start.
  SeedShopFolder(dataFolder);
  Launch(0);
}

bool ShopProcess::Restart() {
  // Refuses while a child still runs or when no port was ever reported.
  if (pid > 0 || port <= 0) return false;
  const int wanted = port;
  // Clearing the port lets Launch's wait loop run again.
  port = 0;
  Launch(wanted);
  // A start that reports another port, or none, counts as a failure.
  return port == wanted;
}

void ShopProcess::Launch(int wantedPort) {
  std::vector<std::string> args = {std::string(ALBUMIST_BIN_DIR) + "/shopd", "--port", std::to_string(wantedPort),
                                   "--data", dataFolder};
  for (const auto& a : extraArgs) args.push_back(a);
  // The log is appended to across restarts: only what this process writes counts.
  const size_t logStart = Log().size();
  pid = fork();
  if (pid == 0) {
    // A test that dies leaves no shop behind.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Both stdout and stderr of the child go to the log, opened for appending.
    int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // This is reached only when execv fails. _exit skips the parent's atexit handlers and the
    // flushing of copied stdio buffers.
    _exit(127);
  }
  // A start that has to draw pictures the seed lacks takes a while: allow it some time.
  const std::string marker = "listening on 127.0.0.1:";
  // Up to 600 rounds of 100 ms, which is about a minute.
  for (int i = 0; i < 600 && port == 0; ++i) {
    const std::string all = Log();
    const std::string text = all.size() > logStart ? all.substr(logStart) : std::string();
    auto pos = text.find(marker);
    // The newline after the marker is required so the port number is read only once it is fully
    // written.
    if (pos != std::string::npos && text.find('\n', pos) != std::string::npos) {
      port = std::stoi(text.substr(pos + marker.size()));
      break;
    }
    int status = 0;
    // If the child has ended, it is reaped and the wait stops early with port still 0, so
    // Started() is false.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

ShopProcess::~ShopProcess() { Stop(); }

// Waits up to 100 rounds of 50 ms (5 s) after SIGTERM. If the child has not ended by then, it is
// killed and reaped, and -1 is returned.
int ShopProcess::Stop() {
  if (pid <= 0) return -1;
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      // A child ended by a signal returns -1, the same as one that had to be killed.
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  pid = -1;
  return -1;
}

// Reads the whole file each time; Launch calls this on every polling round.
std::string ShopProcess::Log() const {
  std::ifstream in(logFile);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteClientConfig(const std::string& programFolder, const ShopProcess& shop, const std::string& extraLines) {
  std::filesystem::create_directories(programFolder);
  // Opened in binary mode so the config text, with its CR LF line ends, is written as given.
  std::ofstream(programFolder + "/AlbumistConfig.INI", std::ios::binary) << ClientSettingsFor(shop.Host(), extraLines);
}

}  // namespace albumist::test
