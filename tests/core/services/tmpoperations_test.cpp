// The client operations against a real shop peer on 127.0.0.1.
#include "services/tmpoperations.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>

#include "foundation/log.h"
#include "foundation/shopdefaults.h"
#include "model/xmlpersistent.h"
#include "services/printservicetypes.h"
#include "services/serviceclients.h"
#include "services/tmpservicetypes.h"
#include "shoppeer.h"
#include "support/storedxml.h"
#include "support/tempdir.h"

namespace albumist {
namespace {

using test::PeerAnswer;
using test::ShopPeer;
using test::TempDir;

// Collects only element children, in document order, skipping text and other node types.
std::vector<std::string> ChildNames(const pugi::xml_node& node) {
  std::vector<std::string> names;
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element) names.emplace_back(child.name());
  return names;
}

// Elements every page item (photo, text, stamp) starts with, in this order, before its own.
const std::vector<std::string> kBaseElements = {"X", "Y", "Width", "Height", "Rotation", "Scale",
                                                "LayerIndex", "Alpha", "isLocked"};

// The base elements come first, then the item's own, matching the order items are written in.
std::vector<std::string> WithBase(std::vector<std::string> own) {
  std::vector<std::string> all = kBaseElements;
  all.insert(all.end(), own.begin(), own.end());
  return all;
}

// Fixture whose peer describes the template service and the printing service at two paths, so each
// test can check which endpoint an operation posted to.
class TemplateOperations : public ::testing::Test {
 protected:
  TemplateOperations() : info(folder.Path()) {
    info.FTmpserviceUrl = peer.ServeService(tmpsvc::kService, "/TmpServices.asmx");
    info.FPTServicesUrl = peer.ServeService(printsvc::kService, "/Printing/PrintingClientServices.asmx");
  }

  std::vector<std::string> LogLines() const { return test::DayLogLines(folder.Path()); }

  TempDir folder;
  ShopPeer peer;
  TGlobalInfo info;
};

// Nothing is marked with `OmitOnWire`, so every element of the book and of each page item must be
// written, empty ones included.
TEST_F(TemplateOperations, ConvertedWorkGoesOnTheWireWithEveryElementInContractOrder) {
  TBook work;
  work.BookTitle = "相册";
  work.EditWidth = 800;
  work.Scale = 0.5;
  BookPage& page = work.Pages.Add();
  // 4294967295 is the largest unsigned 32-bit value, so it must be written unsigned and not as -1.
  page.BackgroundColor = 4294967295u;
  Photo& photo = page.Photos.Add();
  photo.HorizontalTurn = true;
  photo.cutW = 0.25;
  PText& text = page.Texts.Add();
  text.Text = "Hi & <you>";
  page.Stamps.Add();
  // The int answer 57 becomes the work id text "57".
  peer.Answer(tmpsvc::kService, "CreateNewWorkAndAddToCart", int32_t(57));

  std::string workId, error;
  ASSERT_TRUE(AddWorkToCart(info, work, "iVBORw0KGgo=", "TICKET", workId, error)) << error;
  EXPECT_EQ(workId, "57");

  test::RecordedRequest request = peer.LastRequest("CreateNewWorkAndAddToCart");
  // The post goes to the endpoint named in the description, the path without the "?WSDL" query.
  EXPECT_EQ(request.path, "/TmpServices.asmx");
  // SOAP 1.2 content type, with the action built from the namespace followed by the operation
  // name.
  EXPECT_EQ(request.contentType,
            "application/soap+xml; charset=utf-8; action=\"http://albumist.shop/TmpServices/CreateNewWorkAndAddToCart\"");
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(request.body.c_str()));
  // Envelope, then Body, then the operation element.
  pugi::xml_node op = doc.first_child().first_child().first_child();
  EXPECT_STREQ(op.name(), "CreateNewWorkAndAddToCart");
  EXPECT_STREQ(op.attribute("xmlns").value(), "http://albumist.shop/TmpServices/");
  EXPECT_EQ(ChildNames(op), (std::vector<std::string>{"book", "wimg", "userTicket"}));
  EXPECT_STREQ(op.child_value("wimg"), "iVBORw0KGgo=");
  EXPECT_STREQ(op.child_value("userTicket"), "TICKET");

  pugi::xml_node book = op.child("book");
  // All fourteen book elements appear, in contract order, with the empty ones written as empty
  // elements.
  EXPECT_EQ(ChildNames(book),
            (std::vector<std::string>{"BookTitle", "CreateDate", "LastEditDate", "Author", "BookType", "PageCount",
                                      "SizeId", "EditWidth", "EditHeight", "Scale", "ExStrAttr1", "ExStrAttr2",
                                      "ExStrAttr3", "Pages"}));
  EXPECT_STREQ(book.child_value("BookTitle"), "相册");
  EXPECT_STREQ(book.child_value("EditWidth"), "800");
  EXPECT_STREQ(book.child_value("Scale"), "0.5");
  pugi::xml_node wirePage = book.child("Pages").child("BookPage");
  EXPECT_EQ(ChildNames(wirePage),
            (std::vector<std::string>{"PageTitle", "PageNo", "BackgroundImage", "BackgroundColor", "ExStrAttr1",
                                      "ExStrAttr2", "ExStrAttr3", "Photos", "Texts", "Stamps"}));
  EXPECT_STREQ(wirePage.child_value("BackgroundColor"), "4294967295");
  pugi::xml_node wirePhoto = wirePage.child("Photos").child("Photo");
  EXPECT_EQ(ChildNames(wirePhoto),
            WithBase({"PhotoSrc", "BorderSrc", "MaskSrc", "cutX", "cutY", "cutW", "cutH", "ContentWidth",
                      "ContentHeight", "photoStyleIndex", "HorizontalTurn", "VerticalTurn", "Brightness", "Contrast",
                      "Saturation", "Hue", "R", "G", "B", "XXXX", "YYYY"}));
  // Booleans are written in lower case: "true" for the flag that was set, "false" for the default.
  EXPECT_STREQ(wirePhoto.child_value("HorizontalTurn"), "true");
  EXPECT_STREQ(wirePhoto.child_value("isLocked"), "false");
  EXPECT_STREQ(wirePhoto.child_value("cutW"), "0.25");
  pugi::xml_node wireText = wirePage.child("Texts").child("PText");
  EXPECT_EQ(ChildNames(wireText),
            WithBase({"Text", "FontFamily", "FontSize", "FontBold", "FontAlign", "FontColor", "HasBGColor",
                      "Background_Color", "HasBorder", "BorderColor", "DirectionVertical"}));
  EXPECT_STREQ(wireText.child_value("Text"), "Hi & <you>");
  EXPECT_EQ(ChildNames(wirePage.child("Stamps").child("Stamp")), WithBase({"StampSource"}));
}

// The peer answers with a book of one page holding one text and one photo, and the client must
// return it unchanged as a local book.
TEST_F(TemplateOperations, TemplateArrivesAsLocalBook) {
  TBook answer;
  answer.BookTitle = "Album";
  answer.BookType = 17;
  answer.PageCount = 2;
  answer.EditWidth = 800;
  answer.Scale = 0.5;
  BookPage& page = answer.Pages.Add();
  page.PageNo = 1;
  PText& text = page.Texts.Add();
  text.Text = "Hi";
  text.FontColor = 255;
  page.Photos.Add().PhotoSrc = "a.jpgRFLIP2";
  peer.Answer(tmpsvc::kService, "GetTemplate", answer);

  std::unique_ptr<TBook> book;
  std::string error;
  ASSERT_TRUE(FetchTemplate(info, 77, book, error)) << error;
  // The request must carry exactly the operation element with the template id in `tmpId`.
  EXPECT_NE(peer.LastRequest("GetTemplate").body.find("<GetTemplate xmlns=\"http://albumist.shop/TmpServices/\">"
                                                      "<tmpId>77</tmpId></GetTemplate>"),
            std::string::npos);
  ASSERT_TRUE(book);
  EXPECT_EQ(book->BookTitle, "Album");
  EXPECT_EQ(book->PageCount, 2);
  ASSERT_EQ(book->Pages.size(), 1u);
  EXPECT_EQ(book->Pages[0].Texts[0].Text, "Hi");
  EXPECT_EQ(book->Pages[0].Texts[0].FontColor, 255u);
  EXPECT_EQ(book->Pages[0].Photos[0].PhotoSrc, "a.jpgRFLIP2");
  // The answer holds no stamps, so the local list must be empty, not a default entry.
  EXPECT_TRUE(book->Pages[0].Stamps.empty());
  // A successful call writes nothing to the day log.
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(TemplateOperations, CartAnswersDecideResultTextAndWorkId) {
  struct Case {
    int32_t answer;
    bool ok;
    const char* error;
  };
  // Positive answers succeed with empty text; -2, -1 and 0 map to their own texts; any other
  // negative fails with empty text; the work id is the answer's digits in every case.
  for (const Case& c : {Case{57, true, ""}, Case{-2, false, "参数非法"}, Case{-1, false, "登录失败"},
                        Case{0, false, "未知异常"}, Case{-7, false, ""}}) {
    peer.Answer(tmpsvc::kService, "CreateNewWorkAndAddToCart", c.answer);
    // `error` starts as "stale" to prove each call overwrites it, even when the new text is empty.
    std::string workId, error = "stale";
    EXPECT_EQ(AddWorkToCart(info, TBook(), "", "T", workId, error), c.ok) << c.answer;
    EXPECT_EQ(error, c.error) << c.answer;
    EXPECT_EQ(workId, std::to_string(c.answer));
  }
  EXPECT_TRUE(LogLines().empty()) << "the service's refusals are not logged";
}

TEST_F(TemplateOperations, UploadCompleteAnswerIsPrefixedWithWorkComplete) {
  struct Case {
    std::string answer;
    bool ok;
    std::string error;
  };
  // An empty answer succeeds yet still leaves the prefix "WorkComplete:" as text; any other answer
  // fails with the prefix followed by the answer.
  for (const Case& c : {Case{"", true, "WorkComplete:"}, Case{"作品不存在", false, "WorkComplete:作品不存在"}}) {
    peer.Answer(tmpsvc::kService, "HttpUploadWorkComplete", c.answer);
    std::string error = "stale";
    EXPECT_EQ(ReportUploadComplete(info, 4711, "TICKET", error), c.ok);
    EXPECT_EQ(error, c.error);
  }
  tmpsvc::HttpUploadWorkCompleteRequest sent;
  std::string error;
  // The peer's recorded body is read back as a request to check the id and ticket that were sent.
  ASSERT_TRUE(soap::ReadSoapRequest(peer.LastRequest("HttpUploadWorkComplete").body, sent, error)) << error;
  EXPECT_EQ(sent.wid, 4711);
  EXPECT_EQ(sent.userTicket, "TICKET");
}

TEST_F(TemplateOperations, PrintingOrderAnswersDecideResultAndAreHandedBack) {
  TPrintingOrder order;
  PrintingElement& element = order.Printings.Add();
  element.PhotoId = "p1.jpg";
  element.BuyNum = 3;
  element.IsCut = true;
  struct Case {
    std::string answer;
    bool ok;
    std::string error;
  };
  // Any answer other than "0", "-1" or "-2" succeeds, the empty one included, and the answer is
  // handed back verbatim either way.
  for (const Case& c : {Case{"K-1001", true, ""}, Case{"", true, ""}, Case{"0", false, "未知异常"},
                        Case{"-1", false, "登录失败"}, Case{"-2", false, "参数非法"}}) {
    peer.Answer(printsvc::kService, "SavePrintingOrder", c.answer);
    std::string error, answer = "stale";
    EXPECT_EQ(SubmitPrintingOrder(info, order, "TICKET", answer, error), c.ok) << c.answer;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(answer, c.answer);
  }
  test::RecordedRequest request = peer.LastRequest("SavePrintingOrder");
  EXPECT_EQ(request.path, "/Printing/PrintingClientServices.asmx");
  EXPECT_NE(request.contentType.find("action=\"http://albumist.shop/PrintingClientServices/SavePrintingOrder\""),
            std::string::npos);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(request.body.c_str()));
  pugi::xml_node op = doc.first_child().first_child().first_child();
  EXPECT_EQ(ChildNames(op), (std::vector<std::string>{"pOrder", "userTicket"}));
  pugi::xml_node wire = op.child("pOrder").child("Printings").child("PrintingElement");
  // Twenty-three elements, from PhotoId to isSelected, all written even though most fields are
  // unset.
  EXPECT_EQ(ChildNames(wire).size(), 23u);
  EXPECT_EQ(ChildNames(wire).front(), "PhotoId");
  EXPECT_EQ(ChildNames(wire).back(), "isSelected");
  EXPECT_STREQ(wire.child_value("PhotoId"), "p1.jpg");
  EXPECT_STREQ(wire.child_value("Paper"), "");  // converted texts are always present
  EXPECT_STREQ(wire.child_value("BuyNum"), "3");
  EXPECT_STREQ(wire.child_value("IsCut"), "true");
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(TemplateOperations, FontsArriveAsLocalListFromTheSoap12PortOfTheDescription) {
  // The description names other ports too; only TmpServices/TmpServicesSoap12 counts.
  const std::string wsdl =
      "<wsdl:definitions xmlns:wsdl='http://schemas.xmlsoap.org/wsdl/' "
      "xmlns:soap='http://schemas.xmlsoap.org/wsdl/soap/' xmlns:soap12='http://schemas.xmlsoap.org/wsdl/soap12/'>"
      "<wsdl:service name='TmpServices'>"
      "<wsdl:port name='TmpServicesSoap'><soap:address location='" + peer.Url("/soap11") + "'/></wsdl:port>"
      "<wsdl:port name='TmpServicesSoap12'><soap12:address location='" + peer.Url("/soap12") + "'/></wsdl:port>"
      "</wsdl:service><wsdl:service name='Elsewhere'><wsdl:port name='TmpServicesSoap12'>"
      "<soap12:address location='" + peer.Url("/elsewhere") + "'/></wsdl:port></wsdl:service></wsdl:definitions>";
  peer.ServeGet("/described.asmx", PeerAnswer{200, wsdl, "text/xml"});
  // The client is pointed at the hand-written description rather than one made by `ServeService`.
  info.FTmpserviceUrl = peer.Url("/described.asmx?WSDL");
  TMObjectList<p_supFonts> fonts;
  fonts.Add().ID = 3;
  fonts[0].FontName = "方正卡通";
  fonts[0].FontFilePath = "fzkt.ttf";
  fonts.Add().IsSysFont = true;
  peer.Answer(tmpsvc::kService, "GetSupFonts", fonts);

  std::unique_ptr<TFontsClass> list;
  std::string error;
  ASSERT_TRUE(FetchServerFonts(info, list, error)) << error;
  // The request arriving at "/soap12" shows the endpoint came from the SOAP 1.2 port of the named
  // service.
  EXPECT_EQ(peer.LastRequest("GetSupFonts").path, "/soap12");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->fonts.size(), 2u);
  EXPECT_EQ(list->fonts[0].ID, 3);
  EXPECT_EQ(list->fonts[0].FontName, "方正卡通");
  EXPECT_EQ(list->fonts[0].FontFilePath, "fzkt.ttf");
  EXPECT_TRUE(list->fonts[1].IsSysFont);
  // `rfind(..., 0) == 0` is a starts-with test: the list stores in the local file shape with its
  // fields in order.
  EXPECT_EQ(albumist::test::StoredXml("TFontsClass", *list).rfind("<TFontsClass><fonts><p_supFonts><ID>3</ID>", 0), 0u);
}

// A configuration without a template-service host leaves the address empty, and a client with
// an empty address goes to the built-in demo shop address. Whether something answers there
// depends on the machine (a demo shop may run), so only the address is checked, not a call.
TEST(ServiceClients, AnEmptyAddressMeansTheBuiltInDemoShopAddress) {
  TempDir folder;
  TGlobalInfo config(folder.Path());
  EXPECT_EQ(config.FTmpserviceUrl, "");
  auto client = CreateTemplateServiceClient(false, config.FTmpserviceUrl);
  std::string error;
  ASSERT_TRUE(client->Soap().ResolveEndpoint(error)) << error;
  // The expected address is the demo host followed by the fixed template-service path.
  EXPECT_EQ(client->Soap().Endpoint(), std::string("http://") + kDemoShopHost + "/clientinterface/TmpServices.asmx");
}

// Every operation turns a fault, an unreachable service or a broken answer into its own text
// and exactly one log line with its prefix.
TEST_F(TemplateOperations, FailuresGiveTheOperationsTextAndOneLogLine) {
  struct Operation {
    const char* name;
    const char* soapOperation;
    // `run` returns true when something is wrong: a reported success, or output left in a form
    // other than the failure form, so each case expects false.
    std::function<bool(const TGlobalInfo&, std::string&)> run;
    std::string userText;
    std::string logPrefix;
  };
  const std::vector<Operation> operations = {
      {"FetchTemplate", "GetTemplate",
       [](const TGlobalInfo& i, std::string& e) {
         std::unique_ptr<TBook> book;
         bool ok = FetchTemplate(i, 1, book, e);
         // On failure the caller gets a non-null book with no pages; a null or filled book counts
         // as wrong.
         return ok || !book || !book->Pages.empty();  // an empty book is handed over on failure
       },
       "获取模板失败，请检查网格是否稳定！", "获取模板失败，原因："},
      {"AddWorkToCart", "CreateNewWorkAndAddToCart",
       [](const TGlobalInfo& i, std::string& e) {
         std::string id;
         return AddWorkToCart(i, TBook(), "", "T", id, e);
       },
       "添加到购物车失败，请检查网络是否稳定！", "添加到购物车失败，原因："},
      {"FetchServerFonts", "GetSupFonts",
       [](const TGlobalInfo& i, std::string& e) {
         std::unique_ptr<TFontsClass> fonts;
         // On failure the font list must stay null.
         return FetchServerFonts(i, fonts, e) || fonts;
       },
       "获取服务器字体信息失败，请检查网络是否稳定！", "获取服务器字体信息失败，原因："},
      {"ReportUploadComplete", "HttpUploadWorkComplete",
       [](const TGlobalInfo& i, std::string& e) { return ReportUploadComplete(i, 5, "T", e); },
       "WorkComplete:上传完成更新失败，请检查网络是否稳定", "上传完成更新失败，原因："},
      {"FetchProductList", "GetProductList",
       [](const TGlobalInfo& i, std::string& e) {
         TProductsInfo products;
         return FetchProductList(i, products, e);
       },
       "获取产品信息失败，请检查网格是否稳定！", "获取产品信息失败，原因："},
      {"SubmitPrintingOrder", "SavePrintingOrder",
       [](const TGlobalInfo& i, std::string& e) {
         std::string answer;
         // On failure no answer text may be handed back.
         return SubmitPrintingOrder(i, TPrintingOrder(), "T", answer, e) || !answer.empty();
       },
       "添加到购物车失败，请检查网络是否稳定！", "添加到购物车失败，原因："},
  };
  // Three configurations: the working peer, a refused port for both services, and a description
  // path the peer answers with 404.
  const TGlobalInfo reachable = info;
  TGlobalInfo unreachable = info;
  const std::string refused = "http://127.0.0.1:" + std::to_string(test::RefusingPort());
  unreachable.FTmpserviceUrl = refused + "/TmpServices.asmx?WSDL";
  unreachable.FPTServicesUrl = refused + "/PrintingClientServices.asmx?WSDL";
  TGlobalInfo noDescription = info;
  noDescription.FTmpserviceUrl = peer.Url("/missing.asmx?WSDL");
  noDescription.FPTServicesUrl = peer.Url("/missing.asmx?WSDL");

  struct Situation {
    const char* name;
    const TGlobalInfo* config;
    std::function<void(const char* op)> arrange;
    std::string cause;  // part of the logged message
  };
  // An empty `cause` is found in every line, so the refused case checks only the prefix and that
  // some cause follows it.
  const std::vector<Situation> situations = {
      {"fault", &reachable, [&](const char* op) { peer.Fault(op, "数据库不可用"); }, "数据库不可用"},
      {"refused", &unreachable, [](const char*) {}, ""},
      {"no description", &noDescription, [](const char*) {}, "HTTP status 404"},
      {"not an envelope", &reachable,
       [&](const char* op) { peer.On(op, [](const std::string&) { return PeerAnswer{200, "<html>busy</html>"}; }); },
       "not a SOAP envelope"},
      {"plain server error", &reachable,
       [&](const char* op) { peer.On(op, [](const std::string&) { return PeerAnswer{503, "down", "text/plain"}; }); },
       "HTTP status 503"},
  };
  for (const Situation& s : situations) {
    for (const Operation& op : operations) {
      SCOPED_TRACE(std::string(s.name) + " / " + op.name);
      // `On` and `Fault` replace the operation's handler, so each situation overrides the previous
      // one; the refused and 404 cases never reach a handler.
      s.arrange(op.soapOperation);
      // Counting lines before the call means lines from earlier rounds do not matter, only that
      // exactly one is added.
      const size_t before = LogLines().size();
      std::string error;
      EXPECT_FALSE(op.run(*s.config, error));
      EXPECT_EQ(error, op.userText);
      std::vector<std::string> lines = LogLines();
      ASSERT_EQ(lines.size(), before + 1);
      const std::string& line = lines.back();
      // "[YYYY.MM.DD HH:MM:SS] " then the prefix and the cause.
      EXPECT_EQ(line.substr(22, op.logPrefix.size()), op.logPrefix) << line;
      EXPECT_GT(line.size(), 22 + op.logPrefix.size()) << "the cause is logged";
      EXPECT_NE(line.find(s.cause), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace albumist
