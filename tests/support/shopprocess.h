#pragma once
// The demo shop as a child process: bin/shopd on a free port with a given data folder, its
// request log in a file. Stopped with SIGTERM when the object goes.
#include <sys/types.h>

#include <string>
#include <vector>

namespace albumist::test {

class ShopProcess {
 public:
  ShopProcess(std::string dataDir, std::string logPath, std::vector<std::string> extraArgs = {});
  ~ShopProcess();
  ShopProcess(const ShopProcess&) = delete;
  ShopProcess& operator=(const ShopProcess&) = delete;

  // Empty when the shop did not report its port in time (the log says why).
  bool Started() const { return port > 0; }
  int Port() const { return port; }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port); }
  std::string Url(const std::string& path) const { return "http://" + Host() + path; }
  // The shop's data folder (its "shop.db" and "uploads.log"), with a trailing "/".
  const std::string& DataFolder() const { return dataFolder; }
  // SIGTERM and wait; the exit status (-1 when it did not end on its own).
  int Stop();
  // After a Stop: the shop again, on the same port and data folder (the client's addresses stay
  // right). False when it did not come up.
  bool Restart();
  std::string Log() const;

 private:
  // Starts bin/shopd on `wantedPort` (0: a free one) and waits for the port it reports.
  void Launch(int wantedPort);

  std::string dataFolder;
  std::string logFile;
  std::vector<std::string> extraArgs;
  pid_t pid = -1;
  int port = 0;
};

// Writes the configuration of a client program folder that points every host at the shop,
// followed by `extraLines` (each ending in CR LF).
void WriteClientConfig(const std::string& programFolder, const ShopProcess& shop, const std::string& extraLines = "");

}  // namespace albumist::test
