// The photo-print host tells the page how every save it handed over ended ("SavePrintingBack"),
// and only once it is over: a cart save after the shop's answer, not with the reply to the page's
// call. One photo may stand in the order in several sizes.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "foundation/appcontext.h"
#include "foundation/fileutils.h"
#include "foundation/xmlutils.h"
#include "designer/movierequest.h"
#include "designer/photoprintsession.h"
#include "model/printingorder.h"
#include "model/xmlpersistent.h"
#include "services/accountoperations.h"
#include "shopsupport/demoshop.h"
#include "store/maindata.h"
#include "store/workfiles.h"
#include "store/workinfo.h"
#include "support/tempdir.h"

namespace albumist {
namespace {

// The photo's file name serves three roles: the PhotoId of each print line, the file SetUp writes
// into the Default folder, and the third argument of every SavePrinting call.
const std::string kPhoto = "0123456789ABCDEF0123456789ABCDEF.jpg";

// Wraps each text in its own string element, in the order given; SavePrinting takes four such
// arguments.
std::string SavePrintingCall(const std::vector<std::string>& texts) {
  std::string request = "<invoke name=\"SavePrinting\" returntype=\"xml\"><arguments>";
  for (const auto& text : texts) {
    request += "<string>";
    AppendXmlText(request, text);
    request += "</string>";
  }
  return request + "</arguments></invoke>";
}

// The order as the page writes it, every field present: the photo in 5 and in 6 inch.
std::string TwoSizesOfOnePhoto() {
  // Both print lines name the same PhotoId, so the save must keep two cart lines while copying the
  // file once. The sizes are 5 and 6, the products 501 and 502, and each line has BuyNum 2.
  TPrintingOrder order;
  for (const auto& [size, product] : {std::pair{5, 501}, std::pair{6, 502}}) {
    auto& print = order.Printings.Add();
    print.PhotoId = kPhoto;
    print.PrintingSizeId = size;
    print.ProdID = product;
    print.Paper = "光面";
    print.BuyNum = 2;
  }
  std::string xml, error;
  // EXPECT rather than ASSERT because the function returns a value; on failure the test goes on
  // with whatever text was written.
  EXPECT_TRUE(TMXMLPersistent::ObjToXMLText("PrintingOrder", order, xml, error)) << error;
  return xml;
}

// The exact host calls the page expects: "1" when the save ended saved, "0" when it did not. Tests
// compare the whole list of host calls against these.
const std::string kSavedBack = HostCall("SavePrintingBack", "1");
const std::string kNotSavedBack = HostCall("SavePrintingBack", "0");

class PhotoPrintSave : public ::testing::Test {
 protected:
  // The shop starts before the client settings are written, because the settings point at its
  // host.
  void SetUp() override {
    shop = std::make_unique<test::DemoShop>(dir.File("shop"));
    ASSERT_TRUE(shop->Started());
    dir.Write("client/AlbumistConfig.INI", test::ClientSettingsFor(shop->Host()));
    app = std::make_unique<AppContext>(dir.File("client/"));
    // Work handed to the main thread runs only while the pump runs, so nothing from the shop's
    // answer arrives before Save pumps.
    app->mainThread = pump.Port();
    app->ports.warning = [this](const std::string& m, const std::string&) { said.push_back("warning: " + m); };
    app->ports.info = [this](const std::string& m, const std::string&) { said.push_back("info: " + m); };
    data = std::make_unique<TMainData>(app->config, app->log, app->ports);
    std::string error;
    ASSERT_TRUE(data->OpenDataAccess(error)) << error;
    work = std::make_unique<TWorkInfo>(app->config);
    work->GoodType = 1;
    work->saveBookName = "照片冲印";
    ASSERT_TRUE(EnsureFolder(work->userWorkRoot + "Default"));
    // The photo on disk is what a cart save copies into the cart folder; the first test counts it
    // there.
    ASSERT_TRUE(WriteFileAtomically(work->userWorkRoot + "Default/" + kPhoto, "\xFF\xD8 photo", error)) << error;

    // Every host call the session makes is recorded in order; tests compare the whole list.
    ports.callFunction = [this](const std::string& request) { hostCalls.push_back(request); };
    // Returning nameConfirmed lets a case cancel the name dialog after the name has been filled
    // in.
    ports.editSaveName = [this](std::string& name) {
      name = "两种尺寸";
      return nameConfirmed;
    };
    // Login happens only when loginSucceeds, which is false by default, so a save that needs a
    // login stays logged out unless a test logs in first.
    ports.runLogin = [this] {
      if (loginSucceeds) Login();
    };
    ports.addUploadTask = [this](const std::string& key) { uploads.push_back(key); };
  }

  void Login() {
    regsvc::ClientUser user;
    std::string reason;
    ASSERT_TRUE(LoginToShop(app->config, "demo@example.com", "demo1234", user, reason)) << reason;
  }

  // The page's call; then the shop's answer, when one is on its way, handed to the main thread.
  void Save(PhotoPrintSession& prints, const std::string& toCard, const std::string& order) {
    // The order goes in as both the second and the fourth argument, the photo as the third. The
    // call must return "" because SavePrinting answers nothing.
    EXPECT_EQ(prints.FlashCall(SavePrintingCall({toCard, order, kPhoto, order})), "") << "a flag command";
    // The snapshot holds the host calls made before FlashCall returned, that is, within the page's
    // own call.
    callsWithReply = hostCalls;
    // Pumps until the session stops saving or 30 s pass; the ASSERT then turns a timeout into a
    // failure.
    pump.RunUntil([&] { return !prints.IsSaving(); }, std::chrono::seconds(30));
    ASSERT_FALSE(prints.IsSaving());
  }

  std::vector<CardRow> Cards() {
    std::vector<CardRow> rows;
    std::string error;
    EXPECT_TRUE(data->ListCards(CardSelection::All, rows, error)) << error;
    return rows;
  }

  test::TempDir dir;
  MainThreadPump pump;
  std::unique_ptr<test::DemoShop> shop;
  std::unique_ptr<AppContext> app;
  std::unique_ptr<TMainData> data;
  std::unique_ptr<TWorkInfo> work;
  DesignPorts ports;
  bool nameConfirmed = true;
  bool loginSucceeds = false;
  std::vector<std::string> hostCalls, callsWithReply, said, uploads;
};

TEST_F(PhotoPrintSave, ACartSaveIsReportedToThePageOnlyAfterTheShopTookIt) {
  // Logging in first lets the cart save reach the shop without the login port.
  Login();
  PhotoPrintSession prints(*app, *data, *work, ports);
  Save(prints, "1", TwoSizesOfOnePhoto());
  // An empty snapshot proves that SavePrintingBack was not sent inside the page's call but only
  // after the pumped answer.
  EXPECT_TRUE(callsWithReply.empty()) << "the reply to the page's call comes before the shop's answer";
  EXPECT_EQ(hostCalls, std::vector<std::string>{kSavedBack});
  EXPECT_EQ(said, std::vector<std::string>{"info: 保存成功"});

  // One cart line per size, the photo in the cart folder once.
  const auto cards = Cards();
  // One card for the whole order of two sizes, and its RARID is the one key handed to the upload
  // queue.
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(uploads, std::vector<std::string>{cards[0].RARID});
  // The path is normalized and slash-terminated so that file names can be appended directly.
  const std::string cart = WithTrailingSlash(NormalizeSeparators(work->workid.CartFolder(app->config, cards[0].RARID)));
  std::string cartBook;
  ASSERT_TRUE(ReadTextFile(cart + "book.xml", cartBook));
  EXPECT_NE(cartBook.find("<PrintingSizeId>5</PrintingSizeId>"), std::string::npos) << cartBook;
  EXPECT_NE(cartBook.find("<PrintingSizeId>6</PrintingSizeId>"), std::string::npos) << cartBook;
  std::vector<std::string> photos;
  FindFilesContaining(cart + "Default", ".jpg", photos);
  EXPECT_EQ(photos.size(), 1u);
}

// Each case sets up one way to end unsaved: a ticket the shop rejects while marked logged in, a
// login that is not completed, a name dialog that is cancelled, or an order that is not
// well-formed XML. The last is a local save, so it fails without the shop.
TEST_F(PhotoPrintSave, EverySaveThatEndsUnsavedTellsThePageSo) {
  struct Case {
    const char* name;
    std::string toCard, order, ticket;
    bool loggedIn, nameConfirmed;
    std::vector<std::string> said;
    bool readerMessageFollows;
  } cases[] = {
      {"the shop refuses the ticket", "1", TwoSizesOfOnePhoto(), "not-a-ticket", true, true,
       {"warning: 保存失败，原因：登录失败"}, false},
      {"the login is cancelled", "1", TwoSizesOfOnePhoto(), "", false, true, {}, false},
      {"the name is cancelled", "1", TwoSizesOfOnePhoto(), "", true, false, {"warning: 保存失败，原因："}, false},
      {"the order is no order", "0", "<PrintingOrder><Printings>", "", false, true, {"warning: 保存失败，原因："}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hostCalls.clear();
    said.clear();
    // The fixture is shared by all cases, so login state, ticket and name answer are overwritten,
    // the records cleared, and a fresh session made for each case.
    app->config.FLogined = c.loggedIn;
    app->config.FCookieValue = c.ticket;
    nameConfirmed = c.nameConfirmed;
    PhotoPrintSession prints(*app, *data, *work, ports);
    Save(prints, c.toCard, c.order);
    EXPECT_EQ(hostCalls, std::vector<std::string>{kNotSavedBack});
    if (c.readerMessageFollows) {
      ASSERT_EQ(said.size(), 1u);
      // For the unreadable order, the warning must carry some reason text after the fixed prefix;
      // its exact wording is not checked.
      EXPECT_TRUE(said[0].starts_with(c.said[0]) && said[0].size() > c.said[0].size()) << said[0];
    } else {
      EXPECT_EQ(said, c.said);
    }
    EXPECT_FALSE(prints.Saved());
  }
  // After every case, no card was created and nothing was queued for upload.
  EXPECT_TRUE(Cards().empty());
  EXPECT_TRUE(uploads.empty());
}

TEST_F(PhotoPrintSave, ALocalSaveEndsInsideThePagesCallAndASecondCallWhileOneRunsGetsNoWord) {
  PhotoPrintSession prints(*app, *data, *work, ports);
  // A local save ("0") needs no shop, so its word to the page falls inside the call, and the
  // snapshot equals the full list.
  Save(prints, "0", TwoSizesOfOnePhoto());
  EXPECT_EQ(hostCalls, std::vector<std::string>{kSavedBack});
  EXPECT_EQ(callsWithReply, hostCalls) << "nothing left to wait for";
  EXPECT_TRUE(prints.Saved());

  // A cart save running: the page's second call is dropped, and only the first gets its word.
  Login();
  hostCalls.clear();
  // The first call starts a cart save that waits on the shop, so the session is still saving when
  // the second, local call comes in.
  prints.FlashCall(SavePrintingCall({"1", TwoSizesOfOnePhoto(), kPhoto, TwoSizesOfOnePhoto()}));
  ASSERT_TRUE(prints.IsSaving());
  prints.FlashCall(SavePrintingCall({"0", TwoSizesOfOnePhoto(), kPhoto, TwoSizesOfOnePhoto()}));
  pump.RunUntil([&] { return !prints.IsSaving(); }, std::chrono::seconds(30));
  // A single SavePrintingBack and a single card show that the second call was neither run nor
  // answered.
  EXPECT_EQ(hostCalls, std::vector<std::string>{kSavedBack});
  EXPECT_EQ(Cards().size(), 1u);
}

}  // namespace
}  // namespace albumist
