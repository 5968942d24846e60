/*
 * Builds the world each design-session test runs in. It starts the demo shop, writes a client
 * config pointed at it, opens the database, creates a demo work with two photos, and wires every
 * DesignSession port to a recorder or a canned answer. Host calls, uploads, steps and dialogs are
 * appended to vectors the tests inspect. Deferred tasks are only queued, and CompleteWhile runs
 * them, so a test decides when asynchronous work happens. MovieWork and Cover build the work XML
 * and the base64 PNG the movie sends with SaveGood.
 */
#include "designsessionfixture.h"

#include <vips/vips8>

#include <optional>

#include "foundation/base64.h"
#include "foundation/fileutils.h"
#include "foundation/modalprogress.h"
#include "model/xmlpersistent.h"
#include "services/accountoperations.h"
#include "services/tmpoperations.h"
#include "support/demowork.h"

namespace albumist::test {

// libvips is initialised once per suite, before any test creates images.
void DesignSessionE2E::SetUpTestSuite() { ASSERT_EQ(VIPS_INIT("test_e2e_shop"), 0); }

// The shop must be running before the client config is written from it. The AppContext must exist
// before TMainData, which takes its config, log and ports.
void DesignSessionE2E::SetUp() {
  shop = std::make_unique<ShopProcess>(dir.File("shop"), dir.File("shopd.log"));
  ASSERT_TRUE(shop->Started()) << shop->Log();
  WriteClientConfig(dir.File("client"), *shop);
  app = std::make_unique<AppContext>(dir.File("client/"));
  // Work posted to the main thread runs only when the pump is run.
  app->mainThread = pump.Port();
  app->progressDialogs = [this] { return std::make_unique<WaitingProgress>(&pump); };
  RecordFrom(app->ports);
  data = std::make_unique<TMainData>(app->config, app->log, app->ports);
  std::string error;
  ASSERT_TRUE(data->OpenDataAccess(error)) << error;

  work = std::make_unique<TWorkInfo>(app->config);
  TProductsInfo catalogue;
  // The assertion treats a zero result from StartDemoWork as failure.
  ASSERT_NE(StartDemoWork(app->config, *work, catalogue, {"p1.jpg", "p2.jpg"}), 0);

  DesignPorts ports;
  ports.callFunction = [this](const std::string& request) { hostCalls.push_back(request); };
  // The delay argument is ignored. Tasks wait in deferred until CompleteWhile runs them.
  ports.deferOnce = [this](int, std::function<void()> task) { deferred.push_back(std::move(task)); };
  ports.editSaveName = [](std::string& name) {
    name = " 我的相册 ";
    return true;
  };
  ports.addUploadTask = [this](const std::string& id) { uploads.push_back(id); };
  ports.choosePhotos = [this](const std::string&) { return chosenPhotos; };
  ports.chooseFolder = [this](const std::string&) { return std::optional<std::string>(dir.File("out")); };
  ports.exportDialog = [](ExportOrder& fields) {
    fields.orderNo = "AB/12:34";
    fields.contact.telephone = "13800000000";
    return true;
  };
  ports.setNextWorkStep = [this](TWorkStep step) { steps.push_back(step); };
  // onChoice is called only when a test has set choice. Otherwise the dialog just records its
  // arguments.
  ports.materialsDialog = [this](int32_t type, int32_t sizeId, const std::string& keys, auto onChoice) {
    dialogs.push_back(std::to_string(type) + " " + std::to_string(sizeId) + " " + keys);
    if (choice.first.empty()) return;
    onChoice(choice.first, choice.second);
  };
  session = std::make_unique<DesignSession>(*app, *data, *work, ports);
  // A copy of the ports is kept so PhotoPrintSession tests can use the same wiring.
  designPorts = ports;
  session->exportTimings = {std::chrono::milliseconds(0), std::chrono::milliseconds(0)};
}

void DesignSessionE2E::Login() {
  regsvc::ClientUser user;
  std::string reason;
  ASSERT_TRUE(LoginToShop(app->config, "demo@example.com", "demo1234", user, reason)) << reason;
}

std::string DesignSessionE2E::MovieWork(bool emptySlot, const std::vector<std::string>& sources) {
  TBook movie;
  std::string xml, error;
  EXPECT_TRUE(TMXMLPersistent::ObjToXMLText("Book", *work->book, xml, error));
  EXPECT_TRUE(TMXMLPersistent::LoadObjFromXMLText(xml, movie, error));
  int slot = 0;
  for (auto& page : movie.Pages)
    for (auto& photo : page.Photos) photo.PhotoSrc = sources[slot++ % sources.size()];
  EXPECT_GT(slot, 1);
  if (emptySlot) movie.Pages[1].Photos[0].PhotoSrc = "";
  EXPECT_TRUE(TMXMLPersistent::ObjToXMLText("root", movie, xml, error));
  return xml;
}

std::string DesignSessionE2E::Cover() {
  VipsBlob* png = vips::VImage::black(16, 16).pngsave_buffer();
  size_t size = 0;
  const void* bytes = vips_blob_get(png, &size);
  std::string cover(static_cast<const char*>(bytes), size);
  // The PNG bytes have been copied into cover, so the vips blob can be released.
  vips_area_unref(VIPS_AREA(png));
  return EncodeBase64(cover);
}

void DesignSessionE2E::CompleteWhile(const std::function<bool()>& busy) {
  // There are at most 600 rounds, each waiting up to 100 ms for a deferred task, about 60 s in
  // all. A round then drains the queue in FIFO order, and the loop goes on while busy holds or
  // tasks remain.
  for (int round = 0; round < 600 && (busy() || !deferred.empty()); ++round) {
    pump.RunUntil([this] { return !deferred.empty(); }, std::chrono::milliseconds(100));
    while (!deferred.empty()) {
      // Each task is moved out and popped before it runs, because a task may queue further tasks.
      auto task = std::move(deferred.front());
      deferred.pop_front();
      task();
    }
  }
  ASSERT_FALSE(busy());
}

std::vector<CardRow> DesignSessionE2E::Cards() {
  std::vector<CardRow> rows;
  std::string error;
  // All cart rows are listed, whatever their state.
  EXPECT_TRUE(data->ListCards(CardSelection::All, rows, error)) << error;
  return rows;
}

}  // namespace albumist::test
