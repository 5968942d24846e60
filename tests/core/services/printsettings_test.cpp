// The photo-print settings file: fetched before photo printing only when missing, refreshed
// anew otherwise, and never lost to a failed download.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "services/printsettings.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"

namespace albumist {
namespace {

// Reads the file's bytes unchanged, so each check compares the exact text written, not a parsed
// form.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PrintSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every request is counted, failing ones too, so a test can tell whether a call reached the
    // network at all; with `failing` set the answer is status 500 with no body.
    server.Get("/pg", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      if (failing) {
        res.status = 500;
        return;
      }
      res.set_content("<pg>fresh</pg>", "text/xml");
    });
    // The route is registered before the peer is built around the server, and the peer's address
    // becomes the settings address the code under test downloads from.
    peer = std::make_unique<test::LoopbackServer>(server);
    info.FPrintingGoodsSetting = peer->Url("/pg");
    info.FPrintingGoodsSettingXML = dir.File("Template/pg.xml");
  }

  test::TempDir dir;
  httplib::Server server;
  std::unique_ptr<test::LoopbackServer> peer;
  // Both flags are atomic because the handler runs on the server's thread while the test body
  // reads and sets them.
  std::atomic<int> requests{0};
  std::atomic<bool> failing{false};
  // Declared after `dir`, since members are built in declaration order and `info` needs
  // `dir.Path()`.
  TGlobalInfo info{dir.Path()};
};

TEST_F(PrintSettings, BeforePhotoPrintingOnlyAMissingFileIsFetched) {
  std::string error;
  ASSERT_TRUE(EnsurePrintingGoodsSetting(info, error)) << error;
  EXPECT_EQ(Read(info.FPrintingGoodsSettingXML), "<pg>fresh</pg>");
  EXPECT_EQ(requests, 1);

  // The file now holds text the peer never sends, so seeing it unchanged proves the second call
  // did not download.
  dir.Write("Template/pg.xml", "<pg>kept</pg>");
  ASSERT_TRUE(EnsurePrintingGoodsSetting(info, error)) << error;
  EXPECT_EQ(requests, 1) << "a file that is there is used as it is";
  EXPECT_EQ(Read(info.FPrintingGoodsSettingXML), "<pg>kept</pg>");
}

TEST_F(PrintSettings, ARefreshReplacesTheFileButAFailureKeepsIt) {
  dir.Write("Template/pg.xml", "<pg>old</pg>");
  std::string error;
  ASSERT_TRUE(RefreshPrintingGoodsSetting(info, error)) << error;
  EXPECT_EQ(Read(info.FPrintingGoodsSettingXML), "<pg>fresh</pg>");

  dir.Write("Template/pg.xml", "<pg>old</pg>");
  failing = true;
  EXPECT_FALSE(RefreshPrintingGoodsSetting(info, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Read(info.FPrintingGoodsSettingXML), "<pg>old</pg>");

  // At this point the peer has seen two requests: the successful refresh and the failing one.
  info.FPrintingGoodsSetting.clear();
  EXPECT_FALSE(RefreshPrintingGoodsSetting(info, error)) << "no address, no request";
  EXPECT_EQ(requests, 2);
  EXPECT_EQ(Read(info.FPrintingGoodsSettingXML), "<pg>old</pg>");
}

}  // namespace
}  // namespace albumist
