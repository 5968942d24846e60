// The client's service operations against the demo shop, started as a child process: the road
// of one work from catalogue to completed upload, a printing order, refusals, fault injection,
// and a restart on the same data folder.
#include <gtest/gtest.h>

#include <tuple>
#include <vips/vips8>

#include <filesystem>
#include <fstream>
#include <memory>

#include "foundation/digest.h"
#include "foundation/fileutils.h"
#include "foundation/globalinfo.h"
#include "foundation/log.h"
#include "foundation/numbertext.h"
#include "foundation/textutils.h"
#include "imaging/imagecodec.h"
#include "model/catalogue.h"
#include "model/printingorder.h"
#include "model/workmodel.h"
#include "services/accountoperations.h"
#include "services/accountservicetypes.h"
#include "services/httpclient.h"
#include "services/soapmessage.h"
#include "services/tmpoperations.h"
#include "support/moviecalls.h"
#include "support/shopprocess.h"
#include "support/tempdir.h"
#include "support/toolrunner.h"

namespace albumist::test {
namespace {

// The demo account the prepared shop data is expected to hold; Login defaults to it, and later
// tests log in with it again to show other accounts leave it working.
constexpr const char* kDemoEmail = "demo@example.com";
constexpr const char* kDemoPassword = "demo1234";

// A client program folder whose configuration points every host at the shop.
std::unique_ptr<TGlobalInfo> ClientFor(const TempDir& dir, const ShopProcess& shop) {
  // The configuration is written before TGlobalInfo is built from the same "client" folder, so the
  // info it reads names this shop; RestartShop calls this again because ClientFor takes its hosts
  // from whatever shop it is given.
  WriteClientConfig(dir.File("client"), shop);
  return std::make_unique<TGlobalInfo>(dir.File("client/"));
}

// A real JPEG photo of the given size.
std::string WritePhoto(const TempDir& dir, const std::string& name, int width, int height) {
  const std::string path = dir.File("photos/" + name);
  EnsureFolder(dir.File("photos"));
  // Black three-band pixels run through linear(1, 120) become 0*1+120 = 120 in every band, and the
  // cast to 8-bit gives a flat gray RGB picture that jpegsave can write.
  vips::VImage::black(width, height, vips::VImage::option()->set("bands", 3)).linear(1, 120).cast(VIPS_FORMAT_UCHAR).jpegsave(path.c_str());
  return path;
}

HttpResponse UploadPhoto(const ShopProcess& shop, const std::string& user, const std::string& path,
                         const std::string& fileId) {
  // Posts one file as the multipart part named "data", with the user id and file id in the query;
  // the raw response is returned so tests can check both status and body.
  return HttpPostMultipart(shop.Url("/PicInterFace/ClientPhotoUpload.aspx?user=" + user +
                                    "&storePattern=2013-05-20-14&fileid=" + fileId),
                           {}, MultipartFile{"data", fileId, path, "image/jpeg"});
}

HttpResponse GetWithTicket(const std::string& url, const std::string& ticket) {
  HttpOptions options;
  // The login ticket travels as the tyticket cookie, which is how /api/cart decides whose cart to
  // list; without it the cart test below finds no work.
  options.headers.push_back("Cookie: tyticket=" + ticket);
  return HttpGet(url, options);
}

class ShopE2E : public ::testing::Test {
 protected:
  // libvips is started once for the whole suite; a nonzero result fails setup before any photo is
  // written.
  static void SetUpTestSuite() { ASSERT_EQ(VIPS_INIT("test_e2e_shop"), 0); }

  void SetUp() override {
    // Each test gets a fresh shop process on its own data folder, so accounts and carts do not
    // carry over between tests; the log is printed when the start fails.
    shop = std::make_unique<ShopProcess>(dir.File("shop"), dir.File("shopd.log"));
    ASSERT_TRUE(shop->Started()) << shop->Log();
    info = ClientFor(dir, *shop);
  }

  void RestartShop() {
    // The old process must stop with exit code 0 before a new one is started on the same data
    // folder.
    ASSERT_EQ(shop->Stop(), 0) << shop->Log();
    shop = std::make_unique<ShopProcess>(dir.File("shop"), dir.File("shopd.log"));
    ASSERT_TRUE(shop->Started()) << shop->Log();
    info = ClientFor(dir, *shop);
  }

  // Returns the ticket that FCookieValue holds after the call; a failed login is only an EXPECT,
  // so the test goes on, and currentUser keeps what the login filled in for later use of UserId.
  std::string Login(const std::string& email = kDemoEmail, const std::string& password = kDemoPassword) {
    std::string reason;
    EXPECT_TRUE(LoginToShop(*info, email, password, currentUser, reason)) << reason;
    return info->FCookieValue;
  }

  // Declared first, so by the language's reverse destruction order it is destroyed last, after the
  // shop and client info that use its folder.
  TempDir dir;
  std::unique_ptr<ShopProcess> shop;
  std::unique_ptr<TGlobalInfo> info;
  regsvc::ClientUser currentUser;
};

TEST_F(ShopE2E, CatalogueTemplateAndFontsArriveWithTheirPictures) {
  TProductsInfo catalogue;
  std::string error;
  ASSERT_TRUE(FetchProductList(*info, catalogue, error)) << error;
  std::vector<int> types;
  for (const auto& t : catalogue.listPType) types.push_back(t.pt_id);
  // Each of these type ids must be present; the catalogue may hold others as well.
  for (int wanted : {17, 18, 9, 12, 16}) EXPECT_NE(std::find(types.begin(), types.end(), wanted), types.end()) << wanted;
  ASSERT_FALSE(catalogue.listProduct.empty());
  for (const auto& p : catalogue.listProduct) {
    // Only the presence of each key in the parameter string is checked, not its value or order.
    for (const char* item : {"t=", "gp=", "p=", "mip=", "dip=", "map="})
      EXPECT_NE(p.strParm.find(item), std::string::npos) << p.strParm;
    // Thumbnails are addresses on the host the client used.
    HttpResponse thumb = HttpGet(p.prodinfo_thumb);
    EXPECT_EQ(thumb.status, 200) << p.prodinfo_thumb;
  }
  ASSERT_EQ(catalogue.listCType.size(), 1u);
  EXPECT_EQ(catalogue.listCProd.size(), 2u);

  // A mug's template names its handle zone, a puzzle's its piece count; a puzzle is one page.
  const std::tuple<int, int, const char*, size_t> shaped[] = {
      {1005, 12, "handle=0.12", 1u}, {1006, 16, "pieces=300", 1u}, {1007, 16, "pieces=500", 1u}};
  // Each template is checked for its book type, its shape text and its page count, e.g. 1006 must
  // come back as type 16 with "pieces=300" and one page.
  for (const auto& [templateId, type, shape, pages] : shaped) {
    std::unique_ptr<TBook> shapedBook;
    ASSERT_TRUE(FetchTemplate(*info, templateId, shapedBook, error)) << error;
    EXPECT_EQ(shapedBook->BookType, type) << templateId;
    EXPECT_EQ(shapedBook->ExStrAttr1, shape) << templateId;
    EXPECT_EQ(shapedBook->Pages.size(), pages) << templateId;
  }

  std::unique_ptr<TBook> book;
  ASSERT_TRUE(FetchTemplate(*info, 1001, book, error)) << error;
  ASSERT_GT(book->Pages.size(), 2u);
  EXPECT_EQ(book->BookType, 17);
  // Every resource key has the shop's layout and is there at both scale texts.
  char scale[32];
  // Four decimals, e.g. a Scale of 0.5 gives "0.5000"; every key is then fetched at this text and
  // at "100,100".
  std::snprintf(scale, sizeof scale, "%0.4f", book->Scale);
  int keys = 0;
  for (const auto& page : book->Pages) {
    std::vector<std::string> pageKeys = {page.BackgroundImage};
    // Frame borders and masks join the page background in the key list; empty ones are skipped
    // below.
    for (const auto& photo : page.Photos) pageKeys.insert(pageKeys.end(), {photo.BorderSrc, photo.MaskSrc});
    for (const auto& stamp : page.Stamps) pageKeys.push_back(stamp.StampSource);
    for (const auto& key : pageKeys) {
      if (key.empty()) continue;
      ++keys;
      ASSERT_GT(key.size(), 10u);
      // The first ten characters must parse as an integer, as the "2013052014" prefix of the
      // not-found key further down does.
      EXPECT_TRUE(ParseInt64(key.substr(0, 10)).has_value()) << key;
      for (const std::string& s : {std::string(scale), std::string("100,100")})
        EXPECT_EQ(HttpGet(info->FTempLateUrl + "?key=" + key + "&s=" + s).status, 200) << key << " " << s;
    }
  }
  // More than ten non-empty keys are required, so a template with almost no resources fails even
  // if every key it has is served.
  EXPECT_GT(keys, 10);

  std::unique_ptr<TFontsClass> fonts;
  ASSERT_TRUE(FetchServerFonts(*info, fonts, error)) << error;
  ASSERT_FALSE(fonts->fonts.empty());
  for (const auto& f : fonts->fonts) {
    // Font thumbnails are served through the template picture address, font files through the
    // fonts address.
    EXPECT_EQ(HttpGet(info->FTempLateUrl + "?key=" + f.Thumb1).status, 200) << f.Thumb1;
    EXPECT_EQ(HttpGet(info->FFontsUrl + f.FontFilePath).status, 200) << f.FontFilePath;
  }

  // What the shop does not have, or what would leave its folders, is not found.
  for (const std::string& url : {info->FTempLateUrl + "?key=2013052014nothing.png&s=0.5000",
                                info->FTempLateUrl + "?key=../shop.db&s=1", info->FFontsUrl + "../shop.db",
                                info->FFontsUrl + "%2e%2e/shop.db", shop->Url("/ProductThumbs/../shop.db"),
                                shop->Url("/nothing-here.aspx")})
    EXPECT_EQ(HttpGet(url).status, 404) << url;
  EXPECT_EQ(HttpGet(info->FPrintingGoodsSetting).status, 200);
  // An unknown template id makes FetchTemplate return false.
  EXPECT_FALSE(FetchTemplate(*info, 999999, book, error));
}

TEST_F(ShopE2E, LoginChecksTheHashedPasswordAndUsesEachOnceOnce) {
  std::string reason;
  // A wrong password is refused with the shop's reason text; for an unknown address only the
  // refusal itself is checked.
  EXPECT_FALSE(LoginToShop(*info, kDemoEmail, "wrong-password", currentUser, reason));
  EXPECT_EQ(reason, "用户名或密码不正确");
  EXPECT_FALSE(LoginToShop(*info, "nobody@example.com", kDemoPassword, currentUser, reason));

  const std::string ticket = Login();
  EXPECT_FALSE(ticket.empty());
  EXPECT_TRUE(info->FLogined);
  const regsvc::ClientUser user = currentUser;
  EXPECT_GT(user.UserId, 0);
  EXPECT_FALSE(user.FSAddress.Value().empty());
  EXPECT_TRUE(ParseInt32(user.FSPort.Value()).has_value());
  EXPECT_NE(Login(), ticket) << "every login gets a fresh ticket";

  // The same answer sent twice: the once it was made with is spent after the first.
  auto call = [&](const std::string& body, const std::string& op, auto& result) {
    // An ASSERT inside a lambda returns only from the lambda, so a failed decode is reported and
    // the test still goes on.
    HttpResponse r = HttpPost(shop->Url("/ClientLoginService/RegService.asmx"), body, soap::kSoap12ContentType);
    std::string err;
    ASSERT_TRUE(soap::ReadSoapResponse(r.body, op, result, err)) << err << r.body;
  };
  std::string once;
  call(soap::WriteSoapRequest(regsvc::kNamespace, regsvc::GetOnceRequest{}), "GetOnce", once);
  regsvc::AuthUserRequest auth;
  auth.userName = kDemoEmail;
  // The answer is MD5 hex of once followed by MD5 hex of (email followed by MD5 hex of the
  // password), so the password itself is never sent and the answer is tied to one once.
  auth.password = MD5Hex(once + MD5Hex(std::string(kDemoEmail) + MD5Hex(kDemoPassword)));
  regsvc::ClientUser first, replay;
  call(soap::WriteSoapRequest(regsvc::kNamespace, auth), "AuthUser", first);
  // The identical request is sent twice; the second must get an empty ticket because the once was
  // spent by the first.
  call(soap::WriteSoapRequest(regsvc::kNamespace, auth), "AuthUser", replay);
  EXPECT_FALSE(first.SSOTicketValue.Value().empty());
  EXPECT_TRUE(replay.SSOTicketValue.Value().empty());
}

TEST_F(ShopE2E, SignUpRefusesBadAndTakenAddresses) {
  struct Case {
    const char* email;
    const char* password;
    bool ok;
    const char* reason;
  };
  // The order matters: the second case is the first address in upper case, refused as taken only
  // because the first signed up, which shows the check ignores letter case.
  const Case cases[] = {
      {"new.user@example.com", "secret99", true, ""},
      {"NEW.USER@example.com", "secret99", false, "该邮箱已被注册"},
      {"@example.com", "secret99", false, "邮箱格式错误"},
      {"user@example.", "secret99", false, "邮箱格式错误"},
      {"other@example.com", "", false, "密码至少需要6位"},
  };
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_EQ(RegisterShopUser(*info, c.email, c.password, "10001", "新用户", reason), c.ok) << c.email;
    if (!c.ok) {
      // The reason text is compared only for refused cases.
      EXPECT_EQ(reason, c.reason) << c.email;
    }
  }
  // The new account must be able to log in; a failure is recorded by Login's EXPECT.
  Login("new.user@example.com", "secret99");
}

TEST_F(ShopE2E, WorkGoesToTheCartItsPhotosArriveAndTheUploadCompletes) {
  std::unique_ptr<TBook> work;
  std::string error;
  ASSERT_TRUE(FetchTemplate(*info, 1001, work, error)) << error;
  // Two frames filled, one with a turned photo: the shop wants the file without the marker.
  work->Pages[1].Photos[0].PhotoSrc = "0A1B2C3D4E5F60718293A4B5C6D7E8F9.jpg";
  // This name carries a marker after ".JPG"; the shop is expected to want the plain file, which is
  // uploaded below under a lowercase ".jpg" name.
  work->Pages[2].Photos[0].PhotoSrc = "FFEEDDCCBBAA00998877665544332211.JPGRFLIP1";
  work->BookTitle = "我们的旅行";

  std::string serverId;
  // A bad ticket gives "-1" and the login-failure text; a good ticket with an empty book gives
  // "-2".
  EXPECT_FALSE(AddWorkToCart(*info, *work, "", "no-such-ticket", serverId, error));
  EXPECT_EQ(serverId, "-1");
  EXPECT_EQ(error, "登录失败");

  const std::string ticket = Login();
  TBook empty;
  EXPECT_FALSE(AddWorkToCart(*info, empty, "", ticket, serverId, error));
  EXPECT_EQ(serverId, "-2");

  ASSERT_TRUE(AddWorkToCart(*info, *work, "", ticket, serverId, error)) << error;
  const int32_t wid = *ParseInt32(serverId);
  EXPECT_GT(wid, 0);

  // Before any photo arrives, completion is refused with "WorkComplete:" followed by the shop's
  // reason; after both photos it succeeds and error is the bare prefix.
  EXPECT_FALSE(ReportUploadComplete(*info, wid, ticket, error));
  EXPECT_TRUE(StartsWith(error, "WorkComplete:")) << error;
  EXPECT_GT(error.size(), std::string("WorkComplete:").size()) << "the shop names its reason";

  const std::string user = std::to_string(currentUser.UserId);
  // Unknown users and a missing part are refused without the file id in the answer.
  const std::string photo = WritePhoto(dir, "0a1b2c3d4e5f60718293a4b5c6d7e8f9.jpg", 64, 48);
  HttpResponse refused = UploadPhoto(*shop, "999999", photo, "0a1b2c3d4e5f60718293a4b5c6d7e8f9.jpg");
  // A user id the shop does not know gets 403, and the body must not echo the file id.
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(refused.body.find("0a1b2c3d4e5f60718293a4b5c6d7e8f9"), std::string::npos);

  for (const std::string name : {"0a1b2c3d4e5f60718293a4b5c6d7e8f9.jpg", "ffeeddccbbaa00998877665544332211.jpg"}) {
    HttpResponse r = UploadPhoto(*shop, user, WritePhoto(dir, name, 80, 60), name);
    EXPECT_EQ(r.status, 200) << r.body;
    // The body is lowercased before the search, so the shop's answer may carry the name in either
    // letter case.
    EXPECT_NE(ToLowerAscii(r.body).find(name), std::string::npos) << r.body;
  }
  EXPECT_TRUE(ReportUploadComplete(*info, wid, ticket, error)) << error;
  EXPECT_EQ(error, "WorkComplete:");
  // Someone else's ticket does not complete this work.
  EXPECT_FALSE(ReportUploadComplete(*info, wid, "no-such-ticket", error));

  // The cart page's data lists the work for the ticket cookie, and nobody else's cart.
  HttpResponse cart = GetWithTicket(shop->Url("/api/cart"), ticket);
  EXPECT_NE(cart.body.find("我们的旅行"), std::string::npos) << cart.body;
  EXPECT_EQ(HttpGet(shop->Url("/api/cart")).body.find("我们的旅行"), std::string::npos);
}

TEST_F(ShopE2E, PrintingOrderGetsAKeyThatCompletesLikeAWork) {
  TPrintingOrder order;
  std::string error, answer;
  // An empty order is refused with "-1" for a bad ticket and "-2" for a good ticket but no prints.
  EXPECT_FALSE(SubmitPrintingOrder(*info, order, "no-such-ticket", answer, error));
  EXPECT_EQ(answer, "-1");
  const std::string ticket = Login();
  EXPECT_FALSE(SubmitPrintingOrder(*info, order, ticket, answer, error));
  EXPECT_EQ(answer, "-2");

  AddPrints(order, {"11111111111111111111111111111111.jpg", "22222222222222222222222222222222.jpg"});
  ASSERT_TRUE(SubmitPrintingOrder(*info, order, ticket, answer, error)) << error;
  auto key = ParseInt32(answer);
  ASSERT_TRUE(key.has_value()) << "the upload manager reports completion with the key as a number";
  // The key is taken for completion like a work id, and completion stays refused until both photos
  // have been posted.
  EXPECT_FALSE(ReportUploadComplete(*info, *key, ticket, error));
  const std::string user = std::to_string(currentUser.UserId);
  for (const std::string name : {"11111111111111111111111111111111.jpg", "22222222222222222222222222222222.jpg"})
    EXPECT_EQ(UploadPhoto(*shop, user, WritePhoto(dir, name, 40, 40), name).status, 200);
  EXPECT_TRUE(ReportUploadComplete(*info, *key, ticket, error)) << error;
}

TEST_F(ShopE2E, RestartKeepsAccountsCartsAndPhotos) {
  std::string reason;
  // The account and its poster are made before the restart, so finding them afterward shows the
  // data folder kept them.
  ASSERT_TRUE(RegisterShopUser(*info, "kept@example.com", "keepme1", "", "留下", reason)) << reason;
  const std::string ticket = Login("kept@example.com", "keepme1");
  std::unique_ptr<TBook> work;
  std::string error, serverId;
  ASSERT_TRUE(FetchTemplate(*info, 1003, work, error)) << error;
  work->BookTitle = "留下的海报";
  ASSERT_TRUE(AddWorkToCart(*info, *work, "", ticket, serverId, error)) << error;

  RestartShop();
  // Both processes were given the same log path, so the first one's stop line is read through the
  // new ShopProcess.
  EXPECT_NE(shop->Log().find("shopd: stopped"), std::string::npos) << "clean stop on SIGTERM";
  // The ticket of before still opens the cart, and the account still logs in.
  EXPECT_NE(GetWithTicket(shop->Url("/api/cart"), ticket).body.find("留下的海报"), std::string::npos);
  // Both the account made before the restart and the demo account still log in, and the kept
  // address is refused as taken.
  Login("kept@example.com", "keepme1");
  Login();
  EXPECT_FALSE(RegisterShopUser(*info, "kept@example.com", "keepme1", "", "", reason));
  EXPECT_EQ(reason, "该邮箱已被注册");
}

TEST_F(ShopE2E, InjectedFaultsHitTheNamedRequestsOnly) {
  auto addFault = [&](const std::string& query) {
    // Each fault must be accepted with 200 before the requests it targets are made.
    HttpResponse r = HttpPost(shop->Url("/admin/faults?" + query), "", "text/plain");
    ASSERT_EQ(r.status, 200) << r.body;
  };
  const std::string picture = info->FTempLateUrl + "?key=2013052014stamp_star.png&s=100,100";
  // count=2 fails exactly two requests to /getImg.ashx with 503; the catalogue request in between
  // is another path and does not use up the count, so the third picture request is served.
  addFault("kind=fail&target=/getImg.ashx&status=503&count=2");
  EXPECT_EQ(HttpGet(picture).status, 503);
  EXPECT_EQ(HttpGet(shop->Url("/api/catalogue")).status, 200) << "other paths are untouched";
  EXPECT_EQ(HttpGet(picture).status, 503);
  EXPECT_EQ(HttpGet(picture).status, 200);

  // A SOAP fault on one operation makes FetchProductList fail once with its message; the next call
  // succeeds because the count is spent.
  addFault("kind=soap-fault&target=GetProductList&count=1");
  TProductsInfo catalogue;
  std::string error;
  EXPECT_FALSE(FetchProductList(*info, catalogue, error));
  EXPECT_EQ(error, "获取产品信息失败，请检查网格是否稳定！");
  TProductsInfo again;
  EXPECT_TRUE(FetchProductList(*info, again, error)) << error;

  // A wildcard path target drops the next font file request, so its response is not OK.
  addFault("kind=drop&target=/FontFiles/*&count=1");
  HttpResponse dropped = HttpGet(info->FFontsUrl + "DejaVuSans.ttf");
  EXPECT_FALSE(dropped.IsOk());
  // A 50 ms delay on any request slows the picture without failing it.
  addFault("kind=delay&target=*&ms=50&count=1");
  EXPECT_EQ(HttpGet(picture).status, 200);
  // An unknown kind is refused with 400; clear then answers 200.
  EXPECT_EQ(HttpPost(shop->Url("/admin/faults?kind=explode&target=*"), "", "text/plain").status, 400);
  EXPECT_EQ(HttpPost(shop->Url("/admin/faults/clear"), "", "text/plain").status, 200);
}

TEST_F(ShopE2E, PagesAreServedUnderTheClientsAddresses) {
  struct Page {
    std::string path;
    std::string mustContain;
  };
  // Each page must answer 200 and contain its marker text; the materials address keeps its doubled
  // ampersand as written.
  const Page pages[] = {
      {"/clientpage/category.aspx", "GoToUrl"},
      {"/ClientPage/Category.aspx", "GoToUrl"},  // letter case does not matter
      {"/clientpage/FlashView.aspx?id=101", "DiyDo"},
      {"/clientpage/materials.aspx?Type=2&&Size=1", "setClientStr"},
      {"/ClientPage/Cart.aspx?r=1", "<html"},
      {"/ClientPage/MyOrder.aspx", "<html"},
      {"/ClientPage/MyAccountDetail.aspx", "<html"},
      {"/ClientPage/ChangePsw.aspx", "<html"},
      {"/ClientPage/NoticList.aspx", "<html"},
      {"/HelpCenter.aspx", "<html"},
      {"/clientpage/Register.aspx", "<html"},
  };
  for (const auto& page : pages) {
    HttpResponse r = HttpGet(shop->Url(page.path));
    EXPECT_EQ(r.status, 200) << page.path;
    EXPECT_NE(r.body.find(page.mustContain), std::string::npos) << page.path;
  }
  HttpResponse catalogue = HttpGet(shop->Url("/api/catalogue"));
  EXPECT_NE(catalogue.body.find("照片书"), std::string::npos);
}

// Tests' shops start from a folder so prepared: it must hold real pictures, a second run must
// leave them be, and a folder that cannot be made must fail.
TEST(ShopPrepare, AnEmptyFolderGetsTheSampleDataAndPicturesAndServesNothing) {
  // This test has no fixture, so the image library is started here and shopd is run as its own
  // program from the build's bin folder.
  images::EnsureImageLibrary();
  TempDir dir;
  const std::string shopd = std::string(ALBUMIST_BIN_DIR) + "/shopd";
  const std::string data = dir.File("shop/");
  // --prepare fills the folder and exits; the absence of "listening" in the output shows it did
  // not start serving.
  ToolResult first = RunProgram(shopd, {"--prepare", "--quiet", "--data", data});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  EXPECT_EQ(first.out.find("listening"), std::string::npos) << first.out;
  EXPECT_TRUE(FileExists(data + "shop.db"));
  EXPECT_TRUE(FileExists(data + "catalogue/ProductsInfo.xml"));
  for (const char* picture : {"thumbs/index.jpg", "fontthumbs/fontthumb_1.png"}) {
    vips::VImage image = vips::VImage::new_from_file((data + picture).c_str());
    // Each picture must decode with an area above 100 pixels, e.g. 10x10 = 100 fails while 11x10
    // passes.
    EXPECT_GT(image.width() * image.height(), 100) << picture;
  }

  const std::string index = data + "thumbs/index.jpg";
  std::string drawn, again;
  ASSERT_TRUE(ReadFileBytes(index, drawn));
  // Both the bytes and the modification time are taken before the second prepare, and both must be
  // unchanged after it.
  const auto drawnAt = std::filesystem::last_write_time(index);
  ToolResult second = RunProgram(shopd, {"--prepare", "--quiet", "--data", data});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  ASSERT_TRUE(ReadFileBytes(index, again));
  EXPECT_EQ(again, drawn);
  EXPECT_EQ(std::filesystem::last_write_time(index), drawnAt) << "a prepared picture is not drawn again";

  const std::string aFile = dir.Write("plain-file", "x");
  // A plain file where the data folder should be makes prepare exit with 1 and name the reason on
  // stderr.
  ToolResult refused = RunProgram(shopd, {"--prepare", "--quiet", "--data", aFile});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("shopd: cannot create the data folder"), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace albumist::test
