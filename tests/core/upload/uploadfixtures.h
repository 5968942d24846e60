#pragma once
// The upload tests' world: the demo shop in this process on a free port, a client program
// folder pointed at it, its real database, a logged-in demo account, and cart entries made the
// way the client makes them (work folder, cart folder with real photos, Card row, shop cart).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/globalinfo.h"
#include "foundation/log.h"
#include "foundation/messageports.h"
#include "shopsupport/demoshop.h"
#include "store/maindata.h"
#include "support/noisephoto.h"
#include "support/tempdir.h"
#include "upload/uploadworker.h"

namespace albumist::test {


struct EntryContents {
  std::vector<std::string> photos;  // file names in the cart's "Default/"
  int photoWidth = 320;
  int photoHeight = 240;
  int bookType = 17;
  double editWidth = 2000, editHeight = 1000, scale = 2;
  bool writeBook = true;
  int State = 0;
  int uploadflag = 0;
  std::string saveName = "我们的相册";
};

class UploadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The work at the shop's cart, its folders with photos, and its Card row.
  CardRow MakeEntry(const EntryContents& contents);
  CardRow Row(const std::string& RARID);
  std::string CompressFolder(const CardRow& entry) const;
  std::vector<std::string> ListLines(const CardRow& entry, const std::string& name) const;
  UploadWorkerOptions WorkerOptions() const;

  TempDir dir;
  std::unique_ptr<DemoShop> shop;
  std::unique_ptr<TGlobalInfo> info;
  DayLog log;
  MessagePorts ports;
  std::unique_ptr<TMainData> data;
  std::string ticket;
  std::string userId;
};

}  // namespace albumist::test
