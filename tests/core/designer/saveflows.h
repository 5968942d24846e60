/*
 * Fixture behind the design and photo-print save tests. SetUp starts a demo shop, points the
 * client settings at it, opens the data store and starts a demo work with three photos, keeping
 * the fetched template as the base of every page book. Tests make a session with NewDesign or
 * NewPrints, feed it the page's calls built by SaveGood or SavePrinting, and drain it with
 * Complete. Sessions must be made after SetUp, and NewPrints sets the work's GoodType before
 * constructing its session.
 */
#pragma once
// The design and photo-print sessions of a new demo-shop work as the save tests drive them: the
// page's calls sent by hand, the host's calls, prompts, questions and deferred steps recorded, the
// shop's answers real.
#include <gtest/gtest.h>
#include <vips/vips8>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "foundation/base64.h"
#include "foundation/digest.h"
#include "foundation/fileutils.h"
#include "foundation/textutils.h"
#include "designer/designsession.h"
#include "designer/movierequest.h"
#include "designer/photoprintsession.h"
#include "designer/workjournal.h"
#include "model/xmlpersistent.h"
#include "services/accountoperations.h"
#include "services/tmpoperations.h"
#include "shopsupport/demoshop.h"
#include "store/cataloguefiles.h"
#include "store/maindata.h"
#include "store/workfiles.h"
#include "store/workinfo.h"
#include "store/workreopen.h"
#include "support/demowork.h"
#include "support/moviecalls.h"
#include "support/recordedmessages.h"
#include "support/tempdir.h"
#include "support/toolrunner.h"


namespace albumist::test {

// LeavingAsks looks for this exact question text.
inline constexpr const char* kSaveQuestion = "保存作品?";
// One of the three photos of the demo work; SavePrinting uses it both as the photo argument and as
// the only photo of its order.
inline constexpr const char* kPrintPhoto = "11111111111111111111111111111111.jpg";

// The page's change report; it takes no arguments and answers nothing.
inline const std::string kWorkChanged = Invoke("WorkChanged");

class SaveFlows : public ::testing::Test, protected RecordedMessages {
 protected:
  // SaveGood builds PNG bytes with vips, so the library is started once for the whole suite.
  static void SetUpTestSuite() { ASSERT_EQ(VIPS_INIT("test_core_designer"), 0); }

  void SetUp() override {
    shop = std::make_unique<DemoShop>(dir.File("shop"));
    ASSERT_TRUE(shop->Started());
    dir.Write("client/AlbumistConfig.INI", ClientSettingsFor(shop->Host()));
    app = std::make_unique<AppContext>(dir.File("client/"));
    app->mainThread = pump.Port();
    app->progressDialogs = [this] { return std::make_unique<WaitingProgress>(&pump); };
    RecordFrom(app->ports);
    data = std::make_unique<TMainData>(app->config, app->log, app->ports);
    std::string error;
    ASSERT_TRUE(data->OpenDataAccess(error)) << error;

    work = std::make_unique<TWorkInfo>(app->config);
    TProductsInfo catalogue;
    // A product id of 0 means the demo work could not be started.
    productId = StartDemoWork(app->config, *work, catalogue, {"p1.jpg", "p2.jpg", kPrintPhoto});
    ASSERT_NE(productId, 0);
    // The template is stored before any test changes the book, so every PageBook starts from the
    // same work.
    ASSERT_TRUE(TMXMLPersistent::ObjToXMLText("Book", *work->book, templateXml, error)) << error;
    ASSERT_TRUE(SaveStoredProductsInfo(app->config, catalogue, error)) << error;

    ports.callFunction = [this](const std::string& request) { hostCalls.push_back(request); };
    // The delay is ignored and the task only queued: nothing deferred runs until Complete drains
    // the queue.
    ports.deferOnce = [this](int, std::function<void()> task) { deferred.push_back(std::move(task)); };
    ports.showProgress = [this](const ProgressState& state) { prompts.push_back(state.prompt); };
    // The dialog is counted, may run a test's duringName hook, always fills in the same name and
    // always confirms.
    ports.editSaveName = [this](std::string& name) {
      ++namesAsked;
      if (duringName) duringName();
      name = "我的相册";
      return true;
    };
    // Unlike the login port in the photo-print test, this one succeeds by default; logins counts
    // each request regardless.
    ports.runLogin = [this] {
      ++logins;
      if (loginSucceeds) LogIn();
    };
    ports.addUploadTask = [this](const std::string& key) { uploads.push_back(key); };
    ports.setNextWorkStep = [this](TWorkStep step) { steps.push_back(step); };
    // Every folder choice lands in "out", which SetUp creates below.
    ports.chooseFolder = [this](const std::string&) { return std::optional<std::string>(dir.File("out")); };
    ports.exportDialog = [this](ExportOrder& fields) {
      // Each export gets the next order number: EXPORT1, EXPORT2, and so on.
      fields.orderNo = "EXPORT" + std::to_string(++exports);
      return true;
    };
    ASSERT_TRUE(EnsureFolder(dir.File("out")));
  }

  void LogIn() {
    regsvc::ClientUser user;
    std::string reason;
    ASSERT_TRUE(LoginToShop(app->config, "demo@example.com", "demo1234", user, reason)) << reason;
  }

  std::unique_ptr<DesignSession> NewDesign() {
    auto session = std::make_unique<DesignSession>(*app, *data, *work, ports);
    // Zero timings keep the export steps from waiting.
    session->exportTimings = {std::chrono::milliseconds(0), std::chrono::milliseconds(0)};
    return session;
  }
  std::unique_ptr<PhotoPrintSession> NewPrints() {
    work->GoodType = 1;
    return std::make_unique<PhotoPrintSession>(*app, *data, *work, ports);
  }

  // The work as the designer page writes it: every photo slot filled unless `emptySlot`, and the
  // cover's first text replaced by `title` when one is given.
  std::string PageBook(bool emptySlot = false, const std::string& title = "") {
    TBook movie;
    std::string xml, error;
    EXPECT_TRUE(TMXMLPersistent::LoadObjFromXMLText(templateXml, movie, error));
    int slot = 0;
    // Slots alternate across pages, starting with p2: slot 0 gets p2.jpg, slot 1 gets p1.jpg.
    for (auto& page : movie.Pages)
      for (auto& photo : page.Photos) photo.PhotoSrc = slot++ % 2 ? "p1.jpg" : "p2.jpg";
    // Assumes the template's second page has at least one photo slot, and its first page at least
    // one text.
    if (emptySlot) movie.Pages[1].Photos[0].PhotoSrc = "";
    if (!title.empty()) movie.Pages[0].Texts[0].Text = title;
    EXPECT_TRUE(TMXMLPersistent::ObjToXMLText("root", movie, xml, error));
    // The page writes no line end.
    while (xml.ends_with('\n') || xml.ends_with('\r')) xml.pop_back();
    return xml;
  }
  // The page's "SaveGood" with that work.
  std::string SaveGood(const std::string& toCard, bool emptySlot = false, const std::string& title = "") {
    const std::string xml = PageBook(emptySlot, title);
    VipsBlob* png = vips::VImage::black(16, 16).pngsave_buffer();
    size_t size = 0;
    const void* bytes = vips_blob_get(png, &size);
    // The cover is a 16×16 black PNG, base64-encoded; the bytes are copied into a string before
    // the blob is released.
    const std::string cover = EncodeBase64(std::string(static_cast<const char*>(bytes), size));
    vips_area_unref(VIPS_AREA(png));
    return Invoke("SaveGood", {toCard, xml, cover});
  }
  static std::string SavePrinting(const std::string& toCard) {
    // The order XML goes in as both the second and the fourth argument, as the page sends it.
    return Invoke("SavePrinting", {toCard, PrintOrderXml({kPrintPhoto}), kPrintPhoto, PrintOrderXml({kPrintPhoto})});
  }

  // Runs the deferred work and the workers' hand-overs until the host is quiet.
  void Complete(const DesignerHost& host) {
    // Up to 600 rounds, each waiting at most 100 ms for deferred work, about a minute in all. The
    // loop stops as soon as the host is not saving and the queue is empty.
    for (int round = 0; round < 600 && (host.SaveRunning() || !deferred.empty()); ++round) {
      pump.RunUntil([this] { return !deferred.empty(); }, std::chrono::milliseconds(100));
      while (!deferred.empty()) {
        // Each task is taken off the queue before it runs, so any task it defers is appended and
        // run in the same drain.
        auto task = std::move(deferred.front());
        deferred.pop_front();
        task();
      }
    }
    ASSERT_FALSE(host.SaveRunning());
  }

  // Whether leaving now asks "保存作品?" (answered No).
  bool LeavingAsks(DesignerHost& host) {
    // A leave that asks nothing new returns false, even when an earlier question was
    // kSaveQuestion.
    const size_t before = questions.size();
    answers.clear();
    host.CheckCanClose();
    return questions.size() > before && questions.back() == kSaveQuestion;
  }

  std::vector<CardRow> Cards() {
    std::vector<CardRow> rows;
    std::string error;
    EXPECT_TRUE(data->ListCards(CardSelection::All, rows, error)) << error;
    return rows;
  }

  TempDir dir;
  MainThreadPump pump;
  std::string templateXml;  // the template as fetched: the work every page book starts from
  std::unique_ptr<DemoShop> shop;
  std::unique_ptr<AppContext> app;
  std::unique_ptr<TMainData> data;
  std::unique_ptr<TWorkInfo> work;
  DesignPorts ports;
  std::vector<std::string> hostCalls, uploads, prompts;
  std::deque<std::function<void()>> deferred;
  std::vector<TWorkStep> steps;
  std::function<void()> duringName;
  bool loginSucceeds = true;
  int logins = 0, namesAsked = 0, exports = 0, productId = 0;
};

}  // namespace albumist::test
