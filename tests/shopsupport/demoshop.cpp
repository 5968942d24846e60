/*
 * Runs the demo shop server on its own thread in this process, seeded from a data folder. The
 * constructor seeds the folder, starts the server and waits for it to answer. The destructor stops
 * the server before joining that thread. StoredPosts reads the shop's upload log, so it also works
 * for a shop in another process.
 */
#include "shopsupport/demoshop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "foundation/fileutils.h"
#include "imaging/imagecodec.h"
#include "services/httpclient.h"
#include "support/shopseed.h"
#include "support/shopside.h"
#include "uploadendpoint.h"

namespace albumist::test {

namespace {
// Port 0 lets the system pick a free port, which the constructor reads back after Start succeeds.
shopd::ShopOptions QuietShop(const std::string& dataDir) {
  shopd::ShopOptions options;
  options.port = 0;
  options.dataDir = dataDir;
  options.quiet = true;
  return options;
}
}  // namespace

DemoShop::DemoShop(std::string folder) : dataDir(WithTrailingSlash(folder)), server(QuietShop(folder)) {
  SeedShopFolder(dataDir);
  images::EnsureImageLibrary();  // the shop draws what the seed lacks
  std::string error;
  if (!server.Start(error)) {
    ADD_FAILURE() << error;
    return;
  }
  port = server.Port();
  // The wait below allows up to 500 tries 10 ms apart, about five seconds; a shop still silent
  // after that is left for the test to notice.
  thread = std::thread([this] { server.Run(); });
  // Up once it answers.
  for (int i = 0; i < 500 && HttpGet("http://" + Host() + "/admin/faults").status != 200; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

DemoShop::~DemoShop() {
  server.Stop();
  if (thread.joinable()) thread.join();
}

void DemoShop::AddFault(const std::string& kind, const std::string& target, const std::string& value, int count) {
  AddShopFault(Host(), kind, target, value, count);
}

std::vector<std::string> StoredPosts(const std::string& dataFolder) {
  std::vector<std::string> ids;
  std::ifstream in(WithTrailingSlash(dataFolder) + shopd::kUploadLogName);
  std::string status, user, pattern, fileId;
  // Each record is four whitespace-separated fields, and only status 200 counts; reading stops at
  // the first record that does not parse.
  while (in >> status >> user >> pattern >> fileId)
    if (status == "200") ids.push_back(fileId);
  return ids;
}

std::vector<std::string> DemoShop::StoredPosts() const { return albumist::test::StoredPosts(dataDir); }

}  // namespace albumist::test
