#pragma once
// The demo shop as a child process: bin/shopd on a free port with a given data folder, its
// request log in a file. Stopped with SIGTERM when the object goes.
#include <sys/types.h>

#include <string>
#include <vector>

namespace albumist::test {

class ShopProcess {
 public:
  ShopProcess(std::string dataDir, std::string logFile, std::vector<std::string> extraArgs = {});
  ~ShopProcess();
  ShopProcess(const ShopProcess&) = delete;
  ShopProcess& operator=(const ShopProcess&) = delete;

  // Empty when the shop did not report its port in time (the log says why).
  bool started() const { return port_ > 0; }
  int port() const { return port_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return "http://" + host() + path; }
  // SIGTERM and wait; the exit status (-1 when it did not end on its own).
  int stop();
  std::string log() const;

 private:
  std::string logFile_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace albumist::test
