/*
 * Runs the shop server binary as a child process, with its stdout and stderr appended to a log
 * file, then polls that log for the port the server reports. The constructor forks and execs, stop
 * sends SIGTERM and falls back to SIGKILL, and the destructor calls stop. log rereads the whole
 * file on each call.
 */
#include "shopprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace albumist::test {

ShopProcess::ShopProcess(std::string dataDir, std::string logFile, std::vector<std::string> extraArgs)
    : logFile_(std::move(logFile)) {
  // Port 0 lets the server choose its port, which the constructor then learns from the log.
  std::vector<std::string> args = {std::string(ALBUMIST_BIN_DIR) + "/shopd", "--port", "0", "--data", dataDir};
  for (auto& a : extraArgs) args.push_back(std::move(a));
  // The log is appended to across restarts: only what this process writes counts.
  const size_t logStart = log().size();
  pid_ = fork();
  if (pid_ == 0) {
    int fd = open(logFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // _exit skips the parent's copied stdio buffers and atexit handlers.
    _exit(127);
  }
  // First start renders the sample pictures: allow it some time.
  const std::string marker = "listening on 127.0.0.1:";
  // 600 polls of 100 ms give the server about a minute.
  for (int i = 0; i < 600 && port_ == 0; ++i) {
    const std::string all = log();
    const std::string text = all.size() > logStart ? all.substr(logStart) : std::string();
    auto pos = text.find(marker);
    // Waiting for the newline keeps a half-written port from being parsed, e.g. "4" of "4821".
    if (pos != std::string::npos && text.find('\n', pos) != std::string::npos) {
      port_ = std::stoi(text.substr(pos + marker.size()));
      break;
    }
    int status = 0;
    // A child that already exited sets pid_ to -1, so stop does nothing and started() stays false.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

ShopProcess::~ShopProcess() { stop(); }

int ShopProcess::stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  // 100 waits of 50 ms allow about five seconds before SIGKILL.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      // A death by signal also returns -1.
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return -1;
}

std::string ShopProcess::log() const {
  std::ifstream in(logFile_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace albumist::test
