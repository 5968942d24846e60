// Shop faults on the way of a work into the cart: the design session's cart submission and the
// photo-print session's order submission against the demo shop with error statuses, dropped
// connections, SOAP faults and slow answers. A failed submission is not tried again by the
// client: the customer is told why, nothing is recorded as in the cart, and the next try after
// the fault puts the work into the shop's cart once. Then the whole road, with the upload
// manager's photo posts and completion report failing too.
#include <gtest/gtest.h>
#include <vips/vips8>

#include <algorithm>
#include <string>
#include <vector>

#include "designer/movierequest.h"
#include "designer/photoprintsession.h"
#include "foundation/fileutils.h"
#include "foundation/textutils.h"
#include "services/accountoperations.h"
#include "shopsupport/demoshop.h"
#include "store/workfiles.h"
#include "support/daylogread.h"
#include "support/shopside.h"
#include "support/toolrunner.h"
#include "upload/uploadworker.h"
#include "designsessionfixture.h"

namespace albumist::test {
namespace {

constexpr const char* kTemplateService = "/TmpServices.asmx";
constexpr const char* kPrintingService = "/WebEditor/ServiceLayer/Printing/PrintingClientServices.asmx";
constexpr const char* kNetworkFailure = "保存失败，原因：添加到购物车失败，请检查网络是否稳定！";
constexpr const char* kCartLogPrefix = "添加到购物车失败，原因：";

struct SubmissionFault {
  const char* name;
  const char* kind;
  // Of the operation's service (its description and its calls share the path) or the operation.
  const char* target;
  const char* value;
  int count;
  bool failsOnce;  // false: the shop is only slow and the first try goes through
};

void PrintTo(const SubmissionFault& fault, std::ostream* out) { *out << fault.name; }

std::string CaseName(const ::testing::TestParamInfo<SubmissionFault>& info) { return info.param.name; }

class RoadFaults : public DesignSessionE2E {
 protected:
  void SetUp() override {
    DesignSessionE2E::SetUp();
    if (HasFatalFailure()) return;
    std::string reason;
    ASSERT_TRUE(LoginToShop(app->config, "demo@example.com", "demo1234", user, reason)) << reason;
  }

  std::vector<ShopCartItem> ShopCartNow() { return ShopCart(shop->Host(), app->config.FCookieValue); }

  int CartLogLines() {
    const auto lines = DayLogLines(app->config.Folders().state);
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find(kCartLogPrefix) != std::string::npos;
    }));
  }

  // What a failed submission must leave: the reason shown, one log line, no cart entry here or
  // at the shop, nothing queued for upload, the local work kept.
  void ExpectNothingInTheCart() {
    EXPECT_EQ(warnings, std::vector<std::string>{kNetworkFailure});
    EXPECT_TRUE(infos.empty());
    EXPECT_EQ(CartLogLines(), 1) << "the cause goes to the day log once";
    EXPECT_TRUE(Cards().empty());
    EXPECT_TRUE(uploads.empty());
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(ShopCartNow().empty()) << "a refused or broken call put nothing into the shop's cart";
    EXPECT_TRUE(FileExists(work->userWorkRoot + kBookFileName)) << "the local save stands";
    warnings.clear();
  }

  // The one cart entry, as the client recorded it and as the shop holds it.
  void ExpectInTheCartOnce(const std::string& kind) {
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(infos, std::vector<std::string>{"保存成功"});
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].State, 0);
    EXPECT_EQ(uploads, std::vector<std::string>{cards[0].RARID});
    EXPECT_EQ(steps, std::vector<TWorkStep>{twsAddToCard});
    const auto items = ShopCartNow();
    ASSERT_EQ(items.size(), 1u) << "the shop's cart holds the work once";
    EXPECT_EQ(std::to_string(items[0].id), cards[0].ServerWorkId);
    EXPECT_EQ(items[0].kind, kind);
    EXPECT_EQ(items[0].state, "cart");
    EXPECT_TRUE(FileExists(WithTrailingSlash(work->workid.CartFolder(app->config, cards[0].RARID)) + kBookFileName));
  }

  regsvc::ClientUser user;
};

class SubmissionFaults : public RoadFaults, public ::testing::WithParamInterface<SubmissionFault> {
 protected:
  void SetUp() override {
    RoadFaults::SetUp();
    if (HasFatalFailure()) return;
    const SubmissionFault& fault = GetParam();
    AddShopFault(shop->Host(), fault.kind, fault.target, fault.value, fault.count);
  }
};

using CartSubmissionFaults = SubmissionFaults;

TEST_P(CartSubmissionFaults, AFailedSubmissionIsReportedAndTheNextTryPutsTheWorkInTheCartOnce) {
  const SubmissionFault& fault = GetParam();
  auto save = [this] {
    session->AddToCart("1", false);
    session->FlashCall(Invoke("SaveGood", {"1", MovieWork(false), Cover()}));
    Complete();
  };
  save();
  if (fault.failsOnce) {
    ExpectNothingInTheCart();
    EXPECT_FALSE(session->HasAddToCart()) << "the customer may try again";
    save();
  }
  ExpectInTheCartOnce("book");
  EXPECT_TRUE(session->HasAddToCart());
}

INSTANTIATE_TEST_SUITE_P(
    Road, CartSubmissionFaults,
    ::testing::Values(SubmissionFault{"Status503", "fail", kTemplateService, "503", 1, true},
                      SubmissionFault{"DroppedConnection", "drop", kTemplateService, "", 1, true},
                      SubmissionFault{"SoapFault", "soap-fault", "CreateNewWorkAndAddToCart", "", 1, true},
                      SubmissionFault{"SlowAnswers", "delay", kTemplateService, "1500", 2, false}),
    CaseName);

using PrintOrderFaults = SubmissionFaults;

TEST_P(PrintOrderFaults, AFailedOrderIsReportedToTheMovieAndTheNextTryPutsItInTheCartOnce) {
  const SubmissionFault& fault = GetParam();
  work->GoodType = 1;
  const std::string photo = "11111111111111111111111111111111.jpg";
  vips::VImage::black(64, 48).jpegsave((work->userWorkRoot + "Default/" + photo).c_str());
  PhotoPrintSession prints(*app, *data, *work, designPorts);
  const std::string request = Invoke("SavePrinting", {"1", PrintOrderXml({photo}), photo, PrintOrderXml({photo})});
  auto save = [&] {
    EXPECT_EQ(prints.FlashCall(request), "");
    CompleteWhile([&] { return prints.IsSaving() || prints.Submitting(); });
  };
  save();
  if (fault.failsOnce) {
    ExpectNothingInTheCart();
    EXPECT_EQ(hostCalls, std::vector<std::string>{HostCall("SavePrintingBack", "0")}) << "the page shows no success";
    hostCalls.clear();
    save();
  }
  ExpectInTheCartOnce("prints");
  EXPECT_EQ(hostCalls, std::vector<std::string>{HostCall("SavePrintingBack", "1")});
}

INSTANTIATE_TEST_SUITE_P(
    Road, PrintOrderFaults,
    ::testing::Values(SubmissionFault{"Status503", "fail", kPrintingService, "503", 1, true},
                      SubmissionFault{"DroppedConnection", "drop", kPrintingService, "", 1, true},
                      SubmissionFault{"SoapFault", "soap-fault", "SavePrintingOrder", "", 1, true},
                      SubmissionFault{"SlowAnswers", "delay", kPrintingService, "1500", 2, false}),
    CaseName);

// The whole road with a fault at each step: the submission fails once and the customer tries
// again; the upload manager then meets refused and dropped photo posts and a refused completion
// report, and still ends with every photo stored once and the work uploaded.
TEST_F(RoadFaults, AFaultAtEveryStepStillEndsWithTheWorkUploadedOnce) {
  ASSERT_TRUE(ToolIsBuilt());
  auto save = [this] {
    session->AddToCart("1", false);
    session->FlashCall(Invoke("SaveGood", {"1", MovieWork(false), Cover()}));
    Complete();
  };
  AddShopFault(shop->Host(), "soap-fault", "CreateNewWorkAndAddToCart", "", 1);
  save();
  ExpectNothingInTheCart();
  save();
  ExpectInTheCartOnce("book");
  ASSERT_EQ(uploads.size(), 1u);
  const std::string RARID = uploads[0];
  data->SetServerWorkUploadFlag(RARID, -1);  // queued, as the main window does for the session

  // The first photo is refused twice and then cut off; the first completion report is refused.
  AddShopFault(shop->Host(), "fail", kUploadPath, "503", 2);
  AddShopFault(shop->Host(), "drop", kUploadPath, "", 1);
  AddShopFault(shop->Host(), "soap-fault", "HttpUploadWorkComplete", "", 1);
  const ToolResult r = RunTool({"--program-folder", app->config.ProgramFolder(), "upload-manager", "-",
                                std::to_string(user.UserId), "--until-idle", "--pauses", "0"},
                               app->config.FCookieValue + "\n");
  ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
  EXPECT_TRUE(EndsWith(r.out, RARID + " 1 1\n")) << r.out;
  const auto lines = Split(r.out, '\n');
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "上传文件失败：p1.jpg。原因：HTTP/1.1 503 fault injected: status 503"), 2)
      << r.out;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "WorkComplete:上传完成更新失败，请检查网络是否稳定"), 1) << r.out;
  EXPECT_EQ(StoredPosts(shop->DataFolder()), (std::vector<std::string>{"p1.jpg", "p2.jpg"}));
  const auto items = ShopCartNow();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(std::to_string(items[0].id), RARID);
  EXPECT_EQ(items[0].state, "uploaded");
}

}  // namespace
}  // namespace albumist::test
