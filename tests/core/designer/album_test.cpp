// The preview folder and the electronic album: pictures from the movie's Base64 texts, spreads
// cut into pages, the album's index and viewer.
#include <gtest/gtest.h>
#include <vips/vips8>

#include <chrono>
#include <pugixml.hpp>

#include "foundation/base64.h"
#include "foundation/fileutils.h"
#include "foundation/inifile.h"
#include "designer/albumwriter.h"
#include "designer/previewfolder.h"
#include "support/strictxml.h"
#include "support/tempdir.h"

namespace albumist {
namespace {

// A spread: left half red, right half blue, as Base64 of its PNG.
std::string Spread(int width = 200, int height = 100) {
  // Black three-band images are raised by linear() to a solid colour, red on the left and blue on
  // the right. The right half takes the remainder, so an odd width still adds up; 200 splits into
  // 100 and 100.
  vips::VImage left = vips::VImage::black(width / 2, height, vips::VImage::option()->set("bands", 3)).linear({1, 1, 1}, {255, 0, 0});
  vips::VImage right = vips::VImage::black(width - width / 2, height, vips::VImage::option()->set("bands", 3)).linear({1, 1, 1}, {0, 0, 255});
  // The halves are joined side by side and cast to 8-bit before PNG encoding, because linear()
  // produces floating-point pixels.
  VipsBlob* blob = left.join(right, VIPS_DIRECTION_HORIZONTAL).cast(VIPS_FORMAT_UCHAR).pngsave_buffer();
  size_t size = 0;
  const void* data = vips_blob_get(blob, &size);
  std::string bytes(static_cast<const char*>(data), size);
  // The blob is released only after its bytes have been copied into the string.
  vips_area_unref(VIPS_AREA(blob));
  return EncodeBase64(bytes);
}

// Red or blue, whichever the picture's centre is.
std::string Colour(const std::string& file) {
  vips::VImage image = vips::VImage::new_from_file(file.c_str());
  auto pixel = image.getpoint(image.width() / 2, image.height() / 2);
  // Only the centre pixel is tested, with 128 as the cut between a full and an absent channel; red
  // is checked before blue.
  return pixel[0] > 128 ? "red" : pixel[2] > 128 ? "blue" : "other";
}

class Album : public ::testing::Test {
 protected:
  // libvips is started once for the whole suite, before any image is made or read.
  static void SetUpTestSuite() { ASSERT_EQ(VIPS_INIT("test_core_designer"), 0); }
  // dir must stay declared before info and log, because members are built in declaration order and
  // both are given paths from dir.
  Album() : info(dir.File("program/")), log(dir.File("program/")) {
    dir.Write("program/ElectronicAlbum/album.ini", "[RunData]\r\ntitle=template\r\nwidth=800\r\n");
    dir.Write("program/ElectronicAlbum/index.html", "<html></html>");
  }
  test::TempDir dir;
  TGlobalInfo info;
  DayLog log;
};

TEST_F(Album, APhotoBookIsCutIntoPagesWithItsIndexAndViewer) {
  AlbumRequest request;
  request.chosenFolder = dir.File("out");
  request.saveName = "旅行/相册";
  request.bookType = 117;  // in the photo book group
  // Three spreads, separated once by ';' and once by a space; the advance callback must run once
  // for each.
  request.base64ImgList = Spread() + ";" + Spread() + " " + Spread();
  int advanced = 0;
  request.advance = [&] { ++advanced; };
  std::string folder, error;
  ASSERT_TRUE(SaveElectronicAlbum(info, log, request, folder, error)) << error;
  EXPECT_EQ(advanced, 3);
  EXPECT_TRUE(folder.starts_with(dir.File("out/电子相册-旅行相册-"))) << folder << ": the name stays one folder";

  const std::string pages = folder + "Preview/";
  // The first spread is the cover: its left half becomes 封底 and its right half 封面. The two other
  // spreads are cut into pages 1 to 4, so three spreads give six pages.
  EXPECT_EQ(Colour(pages + "封底.jpg"), "red") << "the back cover is the cover spread's left half";
  EXPECT_EQ(Colour(pages + "封面.jpg"), "blue");
  for (int page = 1; page <= 4; ++page) {
    const std::string file = pages + std::to_string(page) + ".jpg";
    ASSERT_TRUE(FileExists(file)) << page;
    EXPECT_EQ(Colour(file), page % 2 ? "red" : "blue") << page;
    // Each page is half of the 200-pixel spread.
    EXPECT_EQ(vips::VImage::new_from_file(file.c_str()).width(), 100);
  }
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(FileExists(pages + std::to_string(i) + ".png")) << "the spreads are removed";
  // The index lists the cover, the pages and the back cover in reading order, with typeid 17 for
  // book type 117 and the typed name unchanged.
  EXPECT_EQ(dir.Read(folder.substr(dir.Path().size()) + "Preview/preview.xml"),
            "<?xml version='1.0' encoding='utf-8'?><book typeid=\"17\"  typename=\"旅行/相册\"  pagenumber=\"6\">"
            "<page file=\"封面.jpg\" /><page file=\"1.jpg\" /><page file=\"2.jpg\" /><page file=\"3.jpg\" />"
            "<page file=\"4.jpg\" /><page file=\"封底.jpg\" /></book>");
  EXPECT_EQ(dir.Read(folder.substr(dir.Path().size()) + "Preview/pages.js"),
            "window.albumTitle = \"旅行/相册\";\nwindow.albumPages = [\"封面.jpg\", \"1.jpg\", \"2.jpg\", \"3.jpg\", "
            "\"4.jpg\", \"封底.jpg\"];\n")
      << "the viewer's page list";
  EXPECT_TRUE(FileExists(folder + "index.html"));
  // album.ini takes the work's name as its title, while its other settings from the template stay.
  IniFile ini;
  ASSERT_TRUE(ini.Load(folder + "album.ini"));
  EXPECT_EQ(ini.ReadString("RunData", "title", ""), "旅行/相册");
  EXPECT_EQ(ini.ReadString("RunData", "width", ""), "800") << "the viewer's own settings stay";
}

// The work's name is the customer's: quotes, ampersands and angle brackets in it must leave an
// index the viewer can still read, with the name as it was typed.
TEST_F(Album, AWorkNameWithMarkupCharactersLeavesAWellFormedIndex) {
  AlbumRequest request;
  request.chosenFolder = dir.File("out");
  request.saveName = "Tom & Jerry's \"best\" <2024>";
  request.bookType = 17;
  request.base64ImgList = Spread();
  std::string folder, error;
  ASSERT_TRUE(SaveElectronicAlbum(info, log, request, folder, error)) << error;
  const std::string index = dir.Read(folder.substr(dir.Path().size()) + "Preview/preview.xml");
  // Markup characters in the name are written as entities; the apostrophe stays raw inside the
  // double-quoted attribute. A single spread gives only the cover and back cover, so pagenumber is
  // 2.
  EXPECT_EQ(index,
            "<?xml version='1.0' encoding='utf-8'?><book typeid=\"17\"  "
            "typename=\"Tom &amp; Jerry's &quot;best&quot; &lt;2024&gt;\"  pagenumber=\"2\">"
            "<page file=\"封面.jpg\" /><page file=\"封底.jpg\" /></book>");
  EXPECT_EQ(test::StrictXmlProblems({index}), "");
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(index.c_str()));
  // Parsed back, the attribute gives the name exactly as it was typed.
  EXPECT_EQ(doc.child("book").attribute("typename").value(), request.saveName);
  EXPECT_EQ(doc.child("book").attribute("pagenumber").as_int(), 2);
}

TEST_F(Album, OtherWorksKeepTheirPicturesAndTwoRunsInOneSecondShareTheFolder) {
  AlbumRequest request;
  request.chosenFolder = dir.File("out");
  request.saveName = "台历";
  request.bookType = 218;
  request.base64ImgList = Spread() + ";" + Spread();
  // Both runs use the same now, so they fall in the same second and resolve to the same folder.
  request.now = std::chrono::system_clock::now();
  std::string first, second, error;
  ASSERT_TRUE(SaveElectronicAlbum(info, log, request, first, error)) << error;
  // The second run has a single, smaller spread; it overwrites 0.png but leaves 1.png from the
  // first run in place.
  request.base64ImgList = Spread(40, 20);
  ASSERT_TRUE(SaveElectronicAlbum(info, log, request, second, error)) << error;
  EXPECT_EQ(first, second);
  EXPECT_EQ(vips::VImage::new_from_file((first + "0.png").c_str()).width(), 40) << "the second run replaced it";
  EXPECT_TRUE(FileExists(first + "1.png"));
  // For book type 218 the spreads stay as PNG files, and no Preview folder or album.ini is made.
  EXPECT_FALSE(FileExists(first + "Preview"));
  EXPECT_FALSE(FileExists(first + "album.ini"));
}

TEST_F(Album, ThePreviewFolderAndHowTheDialogShowsIt) {
  dir.Write("program/preview.swf", "movie");
  const std::string work = dir.File("work/");
  const std::string folder =
      WritePreviewFolder(info, log, work, R"(<book typeId="4" pagenumber="2"/>)", Spread() + ":" + Spread(50, 20) + ":not base64!");
  EXPECT_EQ(folder, work + "Preview/");
  EXPECT_TRUE(FileExists(folder + "0.png"));
  EXPECT_EQ(vips::VImage::new_from_file((folder + "1.png").c_str()).width(), 50);
  EXPECT_FALSE(FileExists(folder + "2.png"));
  // The movie file from the program folder is copied into the preview folder.
  EXPECT_EQ(dir.Read("work/Preview/preview.swf"), "movie");

  // Each case gives a preview index and the layout expected from it. Types 4, 17, 12 and 16 get
  // fixed sizes, and 18 with thirteen pages has none. Type 4 with a single page shows a picture,
  // and an unreadable type or unreadable text falls back to type 17 with a picture.
  struct Case {
    std::string xml;
    bool picture;
    int type, width, height;
  } cases[] = {
      {R"(<book typeId="4" pagenumber="2"/>)", false, 4, 768, 626},
      {R"(<book typeId="17" pagenumber="8"/>)", false, 17, 830, 500},
      {R"(<book typeId="18" pagenumber="13"/>)", false, 18, 0, 0},
      {R"(<book typeId="4" pagenumber="1"/>)", true, 4, 0, 0},
      {R"(<book typeId="12" pagenumber="1" handle="0.12"/>)", false, 12, 960, 520},
      {R"(<book typeId="16" pagenumber="1" pieces="500"/>)", false, 16, 830, 560},
      {R"(<book typeId="x" pagenumber="3"/>)", true, 17, 0, 0},
      {"not xml", true, 17, 0, 0},
  };
  for (const auto& c : cases) {
    // preview.xml is rewritten for each case and read back from the same folder.
    dir.Write("work/Preview/preview.xml", c.xml);
    const PreviewLayout layout = ReadPreviewLayout(folder);
    EXPECT_EQ(layout.showsPicture, c.picture) << c.xml;
    EXPECT_EQ(layout.booktype, c.type) << c.xml;
    EXPECT_EQ(layout.width, c.width) << c.xml;
    EXPECT_EQ(layout.height, c.height) << c.xml;
  }
}

}  // namespace
}  // namespace albumist
