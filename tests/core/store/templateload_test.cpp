// Opening a product for design: its parameter text, and the template, font list and pictures
// taken from the local folders or from the demo shop and kept there.
#include "store/templateload.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "foundation/appcontext.h"
#include "foundation/fileutils.h"
#include "foundation/fonts.h"
#include "model/xmlpersistent.h"
#include "services/downloadlists.h"
#include "shopsupport/demoshop.h"
#include "store/cataloguefiles.h"
#include "store/defaultpages.h"
#include "support/refusingport.h"
#include "support/storedxml.h"
#include "support/tempdir.h"

namespace albumist {
namespace {

using test::TempDir;

TEST(ParseDiyParams, ReadsTheThreeValuesAndRefusesIncompleteOrNonNumericText) {
  struct Case {
    const char* text;
    bool ok;
    DiyParams want;
  };
  const Case cases[] = {
      {"p=5,gp=12.5,t=77", true, {77, 12.5, 5}},
      {"t=77,gp=12.5,p=5,mip=10,dip=10", true, {77, 12.5, 5}},  // other keys ignored
      {"t=77 gp=12.5  p=5", true, {77, 12.5, 5}},               // blanks separate items too
      {"t=1,gp=3,p=5,t=77", true, {77, 3, 5}},                  // the last value counts
      {"\"t=77\",gp=-1E1,p=5", true, {77, -10, 5}},             // quotes group an item
      {"t=77,gp=12.5", false, {}},                              // no p
      {"T=77,gp=12.5,p=5", false, {}},                          // keys are case-sensitive
      {"t=77,gp=abc,p=5", false, {}},
      {"t=7.5,gp=1,p=5", false, {}},  // the ids are whole numbers
      {"t=77,gp=1,p=", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DiyParams params{-1, -1, -1};
    std::string error;
    ASSERT_EQ(ParseDiyParams(c.text, params, error), c.ok);
    if (c.ok) {
      EXPECT_EQ(params.templateId, c.want.templateId);
      EXPECT_DOUBLE_EQ(params.price, c.want.price);
      EXPECT_EQ(params.productId, c.want.productId);
    } else {
      EXPECT_EQ(error, kDiyParamsError);
      EXPECT_EQ(params.templateId, -1);  // untouched
      EXPECT_EQ(params.productId, -1);
    }
  }
}

TEST(KeepInstalledFonts, KeepsInstalledEntriesInListOrderWhateverTheCase) {
  TFontsClass all;
  for (const char* name : {"Shop Serif", "Missing Face", "shop sans", "Other Missing"}) {
    auto& font = all.fonts.Add();
    font.FontName = name;
    font.FontFilePath = std::string(name) + ".ttf";
  }
  TFontsClass usable;
  usable.fonts.Add().FontName = "stale";  // replaced, not appended to
  KeepInstalledFonts(all, InstalledFontNames({"SHOP SANS", "Shop Serif"}), usable);
  ASSERT_EQ(usable.fonts.size(), 2u);
  EXPECT_EQ(usable.fonts[0].FontName, "Shop Serif");
  EXPECT_EQ(usable.fonts[0].FontFilePath, "Shop Serif.ttf");
  EXPECT_EQ(usable.fonts[1].FontName, "shop sans");
}

// A client program folder; its template service is the demo shop, or a closed port.
class TemplateLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fonts the downloads install stay inside the test.
    setenv("XDG_DATA_HOME", dir.File("xdg").c_str(), 1);
  }
  void TearDown() override { unsetenv("XDG_DATA_HOME"); }

  void StartClient(const std::string& host) {
    dir.Write("client/AlbumistConfig.INI", "[Manage]\r\nTmpService=" + host + "\r\nTmpGetImage=" + host +
                                               "\r\nDiyUrl=" + host + "\r\n");
    app = std::make_unique<AppContext>(dir.File("client/"));
    work = std::make_unique<TWorkInfo>(app->config);
  }
  void StartWithShop() {
    shop = std::make_unique<test::DemoShop>(dir.File("shop"));
    ASSERT_TRUE(shop->Started());
    StartClient(shop->Host());
  }
  void StartWithoutService() { StartClient(test::RefusingHost()); }

  bool Load(int32_t id, std::string& error) {
    fetchedCalls = 0;
    TemplateLoadOptions options;
    options.templateId = id;
    options.onFetched = [this] { ++fetchedCalls; };
    return LoadTemplate(*app, options, *work, error);
  }

  std::string FontsFolder() const { return app->config.FLocalTmpFontsDirRoot; }

  TempDir dir;
  std::unique_ptr<test::DemoShop> shop;
  std::unique_ptr<AppContext> app;
  std::unique_ptr<TWorkInfo> work;
  int fetchedCalls = 0;
};

// A template of one plain page: nothing to download.
std::unique_ptr<TBook> SmallTemplate() {
  auto book = std::make_unique<TBook>();
  book->BookTitle = "本地模板";
  book->Scale = 0.5;
  book->Pages.Add().PageTitle = "封面";
  return book;
}

TEST_F(TemplateLoad, TheShopsTemplateFontsAndPicturesArriveAndAreKeptForTheNextTime) {
  StartWithShop();
  std::string error;
  ASSERT_TRUE(Load(1001, error)) << error;
  EXPECT_EQ(fetchedCalls, 1);
  ASSERT_TRUE(work->book);
  ASSERT_GT(work->book->Pages.size(), 0u);

  // The local copy is the template under "Book", and reads back as the same document.
  std::string text;
  ASSERT_TRUE(ReadFileBytes(TemplateFilePath(app->config, 1001), text));
  EXPECT_EQ(text.rfind(std::string(kUtf8Bom) + "<Book>", 0), 0u);
  TBook kept;
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(kept, TemplateFilePath(app->config, 1001), error)) << error;
  EXPECT_EQ(test::StoredXml("Book", kept), test::StoredXml("Book", *work->book));

  // The server list is kept whole; the designer's list holds the installed fonts under
  // "FontsClass" (the shop offers fonts of this machine, so all of them).
  TFontsClass all, usable;
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(all, FontsFolder() + kAllFontsFileName, error)) << error;
  ASSERT_GT(all.fonts.size(), 0u);
  ASSERT_TRUE(ReadFileBytes(FontsFolder() + kUsableFontsFileName, text));
  EXPECT_EQ(text.rfind(std::string(kUtf8Bom) + "<FontsClass>", 0), 0u);
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(usable, FontsFolder() + kUsableFontsFileName, error)) << error;
  TFontsClass expected;
  KeepInstalledFonts(all, InstalledFontNames::OfSystem(), expected);
  EXPECT_EQ(test::StoredXml("FontsClass", usable), test::StoredXml("FontsClass", expected));

  // Every picture of the template is on disk, and the font pictures too.
  const auto tasks = WorkResourceTasks(app->config, *work->book, all, InstalledFontNames::OfSystem());
  ASSERT_FALSE(tasks.empty());
  for (const auto& task : tasks) {
    DownloadTarget target;
    ASSERT_TRUE(ResolveDownloadTask(app->config, task, target, error)) << error;
    if (!target.name.empty()) {
      EXPECT_TRUE(FileExists(target.localFile)) << target.localFile;
    }
  }

  // With the shop gone, the next design of the template needs nothing from it.
  shop.reset();
  work = std::make_unique<TWorkInfo>(app->config);
  ASSERT_TRUE(Load(1001, error)) << error;
  ASSERT_TRUE(work->book);
  EXPECT_EQ(test::StoredXml("Book", *work->book), test::StoredXml("Book", kept));
}

// A new work of the shop's "时光旅行照片书" (template 1001: a cover, four spreads and a back cover)
// starts with the ten spreads its product gives; a work opened again keeps the pages it has.
TEST_F(TemplateLoad, ANewWorkStartsWithItsProductsDefaultPageCount) {
  StartWithShop();
  std::string error;
  work->ProdArgs = "t=1001,gp=98,p=101,mip=10,dip=10,map=30";
  ASSERT_TRUE(Load(1001, error)) << error;
  ASSERT_TRUE(work->book);
  ASSERT_EQ(work->book->Pages.size(), 10u);
  EXPECT_EQ(work->book->PageCount, 10);
  EXPECT_EQ(work->book->Pages[0].PageTitle, "封面");
  EXPECT_EQ(work->book->Pages[9].PageTitle, kBackCoverTitle);
  EXPECT_EQ(work->book->Pages[5].BackgroundImage, work->book->Pages[1].BackgroundImage) << "the inner pages in turn";
  TBook kept;
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(kept, TemplateFilePath(app->config, 1001), error)) << error;
  EXPECT_EQ(kept.Pages.size(), 6u) << "the template itself stays as the shop drew it";

  // Without "dip=" the catalogue's count, as the catalogue page passes it.
  work = std::make_unique<TWorkInfo>(app->config);
  work->ProdArgs = "t=1001,gp=98,p=101";
  TemplateLoadOptions options;
  options.templateId = 1001;
  options.productPageCount = 8;
  ASSERT_TRUE(LoadTemplate(*app, options, *work, error)) << error;
  EXPECT_EQ(work->book->Pages.size(), 8u);

  work = std::make_unique<TWorkInfo>(app->config);
  work->ProdArgs = "t=1001,gp=98,p=101,dip=10";
  work->workmode = twEdit;
  ASSERT_TRUE(Load(1001, error)) << error;
  EXPECT_EQ(work->book->Pages.size(), 6u);
}

// The shop offers a face by its Chinese name, which fontconfig lists after the face's Latin one
// ("WenQuanYi Zen Hei Mono,文泉驛等寬正黑,文泉驿等宽正黑"): it is installed all the same, so the
// designer may use it and it is never fetched again.
TEST_F(TemplateLoad, AFontTheShopNamesByAnotherOfItsNamesCountsAsInstalled) {
  StartWithShop();
  std::string error;
  ASSERT_TRUE(Load(1001, error)) << error;
  TFontsClass all, usable;
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(all, FontsFolder() + kAllFontsFileName, error)) << error;
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(usable, FontsFolder() + kUsableFontsFileName, error)) << error;
  auto lists = [](const TFontsClass& fonts, const std::string& name) {
    for (const auto& font : fonts.fonts)
      if (font.FontName == name) return true;
    return false;
  };
  const std::string chineseName = "文泉驿等宽正黑";
  // The shop offers only faces installed on this machine (see the shop's log otherwise).
  ASSERT_TRUE(lists(all, chineseName)) << "the WenQuanYi Zen Hei faces are not installed here";
  EXPECT_TRUE(lists(usable, chineseName));

  // A page written in it asks for no font file, nor does the designer's font update.
  TBook page;
  page.Scale = work->book->Scale;
  page.Pages.Add().Texts.Add().FontFamily = chineseName;
  for (const auto& task : WorkResourceTasks(app->config, page, all, InstalledFontNames::OfSystem()))
    EXPECT_NE(task.DownType, kFontFile) << task.FileName;
  EXPECT_TRUE(FontTasks({chineseName}, InstalledFontNames::OfSystem()).empty());
  EXPECT_FALSE(FolderExists(UserFontFolder())) << "nothing was installed";
}

TEST_F(TemplateLoad, ALocalTemplateAndFontListNeedNoService) {
  StartWithoutService();
  std::string error;
  ASSERT_TRUE(SaveTemplateXML(app->config, 77, *SmallTemplate(), error)) << error;
  TFontsClass none;
  ASSERT_TRUE(SaveServerFonts(app->config, none, error)) << error;

  ASSERT_TRUE(Load(77, error)) << error;
  ASSERT_TRUE(work->book);
  EXPECT_EQ(work->book->BookTitle, "本地模板");
  EXPECT_TRUE(FileExists(FontsFolder() + kUsableFontsFileName));
}

TEST_F(TemplateLoad, AnUnreadableLocalCopyIsFetchedAgainAndReplaced) {
  StartWithShop();
  dir.Write("client/Template/XML/1002.xml", "<Book><Pages>cut off");
  std::string error;
  ASSERT_TRUE(Load(1002, error)) << error;
  ASSERT_TRUE(work->book);
  TBook kept;
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLFile(kept, TemplateFilePath(app->config, 1002), error)) << error;
  EXPECT_EQ(test::StoredXml("Book", kept), test::StoredXml("Book", *work->book));
}

TEST_F(TemplateLoad, AMissingTemplateOrFontListWithoutServiceFailsWithTheServiceText) {
  struct Case {
    const char* name;
    bool localTemplate;
    const char* error;
  };
  const Case cases[] = {
      {"no template", false, "获取模板失败，请检查网格是否稳定！"},
      {"no font list", true, "获取服务器字体信息失败，请检查网络是否稳定！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithoutService();
    std::filesystem::remove_all(app->config.FLocalTemplateDirRoot);
    std::string error;
    if (c.localTemplate) {
      ASSERT_TRUE(SaveTemplateXML(app->config, 77, *SmallTemplate(), error)) << error;
    }
    work->book = std::make_unique<TBook>();
    work->book->BookTitle = "earlier";

    EXPECT_FALSE(Load(77, error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(fetchedCalls, 0);
    ASSERT_TRUE(work->book);
    EXPECT_EQ(work->book->BookTitle, "earlier");  // the work keeps what it had
    EXPECT_FALSE(FileExists(FontsFolder() + kUsableFontsFileName));
    EXPECT_FALSE(FileExists(FontsFolder() + kAllFontsFileName));
  }
}

}  // namespace
}  // namespace albumist

namespace albumist {
namespace {

TEST(ForgetStoredTemplates, TakesTheStoredTemplatesWithTheirSubfoldersAndLeavesFontsAndPictures) {
  test::TempDir dir;
  TGlobalInfo info(dir.Path());
  info.FLocalTemplateDirRoot = dir.File("Template");  // no trailing separator: the folder is still found
  dir.Write("Template/XML/77.xml", "<Book/>");
  dir.Write("Template/XML/old/78.xml", "<Book/>");
  dir.Write("Template/Fonts/Allfonts.xml", "<FontsClass/>");
  dir.Write("Template/Pic/a.jpg", "jpeg");
  ForgetStoredTemplates(info);
  EXPECT_FALSE(std::filesystem::exists(dir.File("Template/XML")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("Template/Fonts/Allfonts.xml")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("Template/Pic/a.jpg")));
  ForgetStoredTemplates(info);  // nothing left to forget: nothing happens
  EXPECT_TRUE(std::filesystem::exists(dir.File("Template/Pic/a.jpg")));
}

}  // namespace
}  // namespace albumist
