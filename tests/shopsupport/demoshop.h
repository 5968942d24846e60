#pragma once
// The demo shop in this process on a free port, for tests that talk to a real shop.
#include <string>
#include <thread>
#include <vector>

#include "shopserver.h"
#include "support/clientsettings.h"

namespace albumist::test {

class DemoShop {
 public:
  explicit DemoShop(std::string dataDir);
  ~DemoShop();
  DemoShop(const DemoShop&) = delete;
  DemoShop& operator=(const DemoShop&) = delete;

  bool Started() const { return port > 0; }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port); }
  // The admin endpoint's fault rules: kind, target, status / ms, count.
  void AddFault(const std::string& kind, const std::string& target, const std::string& value, int count);
  // File ids of the posts that reached the upload endpoint and were stored, in order.
  std::vector<std::string> StoredPosts() const;

 private:
  std::string dataDir;
  shopd::ShopServer server;
  std::thread thread;
  int port = 0;
};

// What StoredPosts gives for the shop (in this process or not) with this data folder: its upload log.
std::vector<std::string> StoredPosts(const std::string& dataFolder);

}  // namespace albumist::test
