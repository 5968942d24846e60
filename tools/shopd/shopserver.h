#pragma once
// The demo shop server: SOAP services, resource host, photo upload endpoint and web pages on
// one HTTP port, with its state in a data folder.
#include <memory>
#include <string>
#include <vector>

#include "foundation/shopdefaults.h"
#include "faults.h"

namespace albumist::shopd {

struct ShopOptions {
  std::string host = "127.0.0.1";
  int port = albumist::kDemoShopPort;  // 0 picks a free port
  std::string dataDir;
  std::string webDir;  // empty: beside the executable, else the source tree
  std::vector<FaultRule> faults;
  bool quiet = false;  // no request log
};

class ShopServer {
 public:
  explicit ShopServer(ShopOptions options);
  ~ShopServer();
  ShopServer(const ShopServer&) = delete;
  ShopServer& operator=(const ShopServer&) = delete;

  // Prepares the data folder (sample data and pictures on the first start) and opens the
  // state. Problems that still let the shop run (a missing font) go to the request log.
  bool Prepare(std::string& errorMsg);
  // Prepares (once) and binds the port.
  bool Start(std::string& errorMsg);
  int Port() const;
  // Serves until Stop() is called (from any thread or a signal watcher).
  bool Run();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

// The web folder to use when none is given: "shopd-web" beside the executable, else the one
// in the source tree.
std::string DefaultWebDir();

}  // namespace albumist::shopd
