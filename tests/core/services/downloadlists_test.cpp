// What the downloader fetches and where it puts it: task lists, local paths, names refused, and
// the split of a batch among the workers.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/fileutils.h"
#include "services/downloadlists.h"
#include "services/downloadrun.h"
#include "support/tempdir.h"

namespace albumist {
namespace {

// Each test gets its own temporary folder, which serves as the root of TGlobalInfo. The two URLs
// set here are the bases that ResolveDownloadTask joins keys and font paths to.
class DownloadLists : public ::testing::Test {
 protected:
  // dir is declared before info, and members are built in declaration order, so dir.Path() is
  // ready when info is constructed.
  DownloadLists() : info(dir.Path()) {
    info.FTempLateUrl = "http://img/getImg.ashx";
    info.FFontsUrl = "http://diy/FontFiles/";
  }

  BookPage& AddPage(const std::string& background) {
    auto& page = book.Pages.Add();
    page.BackgroundImage = background;
    return page;
  }
  static void AddText(BookPage& page, const std::string& family) { page.Texts.Add().FontFamily = family; }
  void AddServerFont(const std::string& name, const std::string& file, const std::string& thumb) {
    auto& font = fonts.fonts.Add();
    font.FontName = name;
    font.FontFilePath = file;
    font.Thumb1 = thumb;
  }
  // Writes one line per task as "DownType sScale FileName"; an empty scale leaves two blanks, as
  // in "2  thumb_1.png".
  static std::vector<std::string> Describe(const std::vector<TDownLoadTask>& tasks) {
    std::vector<std::string> lines;
    for (const auto& t : tasks) lines.push_back(std::to_string(t.DownType) + " " + t.sScale + " " + t.FileName);
    return lines;
  }

  test::TempDir dir;
  TGlobalInfo info;
  TBook book;
  TFontsClass fonts;
};

// A key appears once, at the place it was first met across backgrounds, photo borders, masks and
// stamps. Each key gets two tasks, one at the book's scale written to four places ("0.5000") and
// one at the preview scale "100,100". The empty border adds nothing, and the frame reused as a
// stamp is not listed again.
TEST_F(DownloadLists, WorkResourcesAreEachKeyOnceInFirstSeenOrderAtTwoScales) {
  book.Scale = 0.5;
  auto& first = AddPage("2013052014bg.jpg");
  auto& photo = first.Photos.Add();
  photo.BorderSrc = "2013052014frame.png";
  photo.MaskSrc = "2013052014mask.png";
  first.Stamps.Add().StampSource = "2013052014star.png";
  auto& second = AddPage("2013052014bg.jpg");  // the same background again
  second.Photos.Add().BorderSrc = "";
  second.Stamps.Add().StampSource = "2013052014frame.png";

  EXPECT_EQ(Describe(WorkResourceTasks(info, book, fonts, InstalledFontNames({}))),
            (std::vector<std::string>{"0 0.5000 2013052014bg.jpg", "0 100,100 2013052014bg.jpg",
                                      "0 0.5000 2013052014frame.png", "0 100,100 2013052014frame.png",
                                      "0 0.5000 2013052014mask.png", "0 100,100 2013052014mask.png",
                                      "0 0.5000 2013052014star.png", "0 100,100 2013052014star.png"}));
}

// A font thumbnail is fetched for every shop font unless its file already sits in Template/Fonts,
// which is why thumb_2 is missing. Of the texts' fonts, only ShopSerif needs its file: the letter
// case differs but it is one font, Local Sans is installed and Unknown is not offered. Because
// three shop fonts are installed, no starter fonts are added. Font files are listed after the
// thumbnails, at the book's scale.
TEST_F(DownloadLists, FontsOfTheWorksTextsComeFromTheShopUnlessInstalled) {
  book.Scale = 0.25;
  auto& page = AddPage("");
  AddText(page, "ShopSerif");
  AddText(page, "shopserif");   // same font, other letter case: one file
  AddText(page, "Local Sans");  // installed: nothing to fetch
  AddText(page, "Unknown");     // the shop does not offer it
  AddServerFont("ShopSerif", "ShopSerif.ttf", "thumb_1.png");
  AddServerFont("Local Sans", "LocalSans.ttf", "thumb_2.png");
  AddServerFont("Local Mono", "LocalMono.ttf", "thumb_3.png");
  AddServerFont("Local Serif", "LocalSerif.ttf", "thumb_4.png");
  dir.Write("Template/Fonts/thumb_2.png", "present");
  // Installed names are matched without regard to letter case.
  const InstalledFontNames installed({"local sans", "Local Mono", "LOCAL SERIF"});

  EXPECT_EQ(Describe(WorkResourceTasks(info, book, fonts, installed)),
            (std::vector<std::string>{"2  thumb_1.png", "2  thumb_3.png", "2  thumb_4.png", "1 0.2500 ShopSerif.ttf"}));
}

// The book has no pages here, so every font file listed is a starter font. With nothing installed
// the list runs Font1 (f1), Font2 (no path, skipped), Font3 (f1 again, skipped), Font4, Font5 and
// Font6, which gives four files. With Font1 and Font4 installed, Font3 still brings f1, so three
// files remain. With three installed, none are fetched.
TEST_F(DownloadLists, WithFewerThanThreeShopFontsInstalledUpToFourAreFetchedToStartWith) {
  for (int i = 1; i <= 6; ++i) AddServerFont("Font" + std::to_string(i), "f" + std::to_string(i) + ".ttf", "");
  fonts.fonts[1].FontFilePath = "";  // nothing to fetch for it
  fonts.fonts[2].FontFilePath = "f1.ttf";  // a path already kept
  struct Case {
    std::vector<std::string> installed;
    std::vector<std::string> files;
  };
  for (const auto& c : std::vector<Case>{
           {{}, {"f1.ttf", "f4.ttf", "f5.ttf", "f6.ttf"}},
           {{"Font1", "Font4"}, {"f1.ttf", "f5.ttf", "f6.ttf"}},  // Font3 is not installed
           {{"Font1", "Font4", "Font5"}, {}},
       }) {
    std::vector<std::string> files;
    // Only font files are compared; thumbnail tasks are left out.
    for (const auto& t : WorkResourceTasks(info, book, fonts, InstalledFontNames(c.installed)))
      if (t.DownType == kFontFile) files.push_back(t.FileName);
    EXPECT_EQ(files, c.files) << c.installed.size() << " installed";
  }
}

// Empty material keys are skipped and the scale is written as "1.0000". FontTasks drops names that
// are installed, compared without case, and uses scale "0". A product thumbnail is named by the
// last path segment of its URL without the query string; a URL ending in '/' or an empty one gives
// no task.
TEST_F(DownloadLists, MaterialsFontsAndThumbnails) {
  EXPECT_EQ(Describe(MaterialTasks({"k1", "", "k2"}, 1.0)),
            (std::vector<std::string>{"0 1.0000 k1", "0 100,100 k1", "0 1.0000 k2", "0 100,100 k2"}));
  EXPECT_EQ(Describe(FontTasks({"a.ttf", "Installed Face", "b.ttf"}, InstalledFontNames({"installed face"}))),
            (std::vector<std::string>{"1 0 a.ttf", "1 0 b.ttf"}));

  TProductsInfo catalogue;
  for (const char* thumb : {"http://shop/ProductThumbs/p1.jpg?v=2", "http://shop/", "", "http://shop/a/p2.png"})
    catalogue.listProduct.Add().prodinfo_thumb = thumb;
  const auto thumbs = ProductThumbTasks(catalogue);
  ASSERT_EQ(thumbs.size(), 2u);
  EXPECT_EQ(thumbs[0].FileName, "p1.jpg");
  EXPECT_EQ(thumbs[0].Url, "http://shop/ProductThumbs/p1.jpg?v=2");
  EXPECT_EQ(thumbs[1].FileName, "p2.png");
}

// A template key's first ten characters become folders of four, two, two and two characters, and
// the rest is the file name; a shorter key becomes one folder followed by empty ones. An empty
// name means nothing is fetched. A font path keeps its backslash in the URL but becomes a folder
// locally. A product thumbnail uses the task's own URL and is stored in ProdutsInfo.
TEST_F(DownloadLists, EachKindHasItsAddressAndLocalFile) {
  const std::string root = dir.Path();
  struct Case {
    TDownLoadTask task;
    std::string url, localFile, name;
  } cases[] = {
      {{kTemplateResource, ScaleText(0.5), "2013052014abc.png", ""},
       "http://img/getImg.ashx?key=2013052014abc.png&s=0.5000",
       root + "Template/0.5000/2013/05/20/14/abc.png", "abc.png"},
      {{kTemplateResource, kPreviewScaleText, "2013052014abc.png", ""},
       "http://img/getImg.ashx?key=2013052014abc.png&s=100,100",
       root + "Template/100,100/2013/05/20/14/abc.png", "abc.png"},
      // Ten characters or fewer leave no file name: nothing to fetch.
      {{kTemplateResource, "0.5000", "2013052014", ""}, "http://img/getImg.ashx?key=2013052014&s=0.5000",
       root + "Template/0.5000/2013/05/20/14/", ""},
      {{kTemplateResource, "0.5000", "abc", ""}, "http://img/getImg.ashx?key=abc&s=0.5000",
       root + "Template/0.5000/abc////", ""},
      {{kFontFile, "0", "sub\\Face.ttf", ""}, "http://diy/FontFiles/sub\\Face.ttf", root + "Template/Fonts/sub/Face.ttf",
       "Face.ttf"},
      {{kFontThumb, "", "thumb_1.png", ""}, "http://img/getImg.ashx?key=thumb_1.png", root + "Template/Fonts/thumb_1.png",
       "thumb_1.png"},
      {{kProductThumb, "", "p1.jpg", "http://shop/ProductThumbs/p1.jpg"}, "http://shop/ProductThumbs/p1.jpg",
       root + "Template/ProdutsInfo/p1.jpg", "p1.jpg"},
  };
  for (const auto& c : cases) {
    DownloadTarget target;
    std::string error;
    ASSERT_TRUE(ResolveDownloadTask(info, c.task, target, error)) << c.task.FileName << ": " << error;
    EXPECT_EQ(target.url, c.url);
    EXPECT_EQ(target.localFile, c.localFile);
    EXPECT_EQ(target.name, c.name);
  }
  EXPECT_EQ(ScaleText(0.5), "0.5000");
  // The scale is always written with four decimals, rounded: one third gives "0.3333".
  EXPECT_EQ(ScaleText(1.0 / 3), "0.3333");
}

// Each name is refused, with error set, if it climbs out of its folder through ".." with either
// separator, is an absolute or drive-letter path, or has a kind outside the known four (7 here).
TEST_F(DownloadLists, NamesThatWouldLeaveTheirFolderAreRefused) {
  const TDownLoadTask refused[] = {
      {kTemplateResource, "0.5000", "../../../../../etc/passwd", ""},
      {kTemplateResource, "0.5000", "2013052014/../../../../x.png", ""},
      {kTemplateResource, "0.5000", "..\\..\\..\\..", ""},  // no file name, but folders outside
      {kTemplateResource, "0.5000", "C:\\Windows\\x.png", ""},
      {kFontFile, "0", "../../.bashrc", ""},
      {kFontFile, "0", "/etc/fonts/x.ttf", ""},
      {kFontFile, "0", "..\\x.ttf", ""},
      {kFontFile, "0", "D:x.ttf", ""},
      {kFontThumb, "", "../thumb.png", ""},
      {kProductThumb, "", "..", "http://shop/.."},
      {kProductThumb, "", "a\\..\\..\\b.jpg", "http://shop/x"},
      {7, "", "x", ""},
  };
  for (const auto& task : refused) {
    DownloadTarget target;
    std::string error;
    EXPECT_FALSE(ResolveDownloadTask(info, task, target, error)) << task.FileName << " -> " << target.localFile;
    EXPECT_FALSE(error.empty());
  }
}

// Fewer than ten tasks make one batch in reverse order: seven gives 6 down to 0. Otherwise there
// are ten batches of n/10 tasks each, in order, and the remainder goes reversed onto the last. For
// 23 tasks each batch holds two, and the last adds 22, 21 and 20 after 18 and 19.
TEST(DownloadBatches, TasksAreSplitAmongTenWorkersTheRestReversedOnTheLast) {
  using Batches = std::vector<std::vector<size_t>>;
  EXPECT_EQ(SplitIntoBatches(0), Batches{});
  EXPECT_EQ(SplitIntoBatches(7), (Batches{{6, 5, 4, 3, 2, 1, 0}}));
  EXPECT_EQ(SplitIntoBatches(10), (Batches{{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}}));
  const Batches b23 = SplitIntoBatches(23);
  ASSERT_EQ(b23.size(), 10u);
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(b23[i], (std::vector<size_t>{2 * i, 2 * i + 1}));
  EXPECT_EQ(b23[9], (std::vector<size_t>{18, 19, 22, 21, 20}));
}

}  // namespace
}  // namespace albumist
