// Text pictures: colour on transparency, alignment, the size rule, "&amp;", the fallback font,
// vertical text, replacing a picture, and descriptions that cannot be read.
#include <gtest/gtest.h>
#include <vips/vips8>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/fileutils.h"
#include "foundation/globalinfo.h"
#include "foundation/log.h"
#include "designer/textcommands.h"
#include "designer/textimage.h"
#include "support/tempdir.h"

namespace albumist {
namespace {

// Every field is kept as a string so a test can put in values the parser must refuse, such as a
// size of "12.5" or a bold of "yes". The defaults give 40-point text in 0xFF0000, which the first
// test checks is drawn as pure red.
struct Description {
  std::string text = "Hello";
  std::string family = "DejaVu Sans";
  std::string size = "40";
  std::string bold = "false";
  std::string align = "left";
  std::string color = "16711680";
  std::string vertical = "false";
  std::string imageName;

  // The fields are joined without any escaping, so the text goes into the XML as it stands. That
  // is why a test that wants the movie's "&amp;" has to write "&amp;amp;".
  std::string Xml() const {
    return "<PText><Text>" + text + "</Text><FontFamily>" + family + "</FontFamily><FontSize>" + size +
           "</FontSize><FontBold>" + bold + "</FontBold><FontAlign>" + align + "</FontAlign><FontColor>" + color +
           "</FontColor><DirectionVertical>" + vertical + "</DirectionVertical><ImageName>" + imageName +
           "</ImageName></PText>";
  }
};

// Bounding box of the pixels that are not fully transparent: left, top, right, bottom.
struct Ink {
  // All four stay -1 when the scanned rows hold no pixel with any opacity; tests check left >= 0
  // before using the box.
  int left = -1, top = -1, right = -1, bottom = -1;
};

class TextImages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(VIPS_INIT("test_core_designer"), 0); }

  // info and log are built on dir.Path(). This only works because dir is declared before them, so
  // it is constructed first; reordering the members would hand them an unbuilt folder.
  TextImages() : info(dir.Path()), log(dir.Path()) {}

  // Renders through the movie's command; the picture's path.
  std::string Render(const Description& d, const std::string& id = "t1") {
    // The reply is ignored here. The returned path is rebuilt from FDefaultTextImgRoot and the id,
    // so a picture written anywhere else fails in Load.
    std::string reply;
    EXPECT_TRUE(GetTextImg(info, log, id, d.Xml(), reply)) << d.Xml();
    return info.FDefaultTextImgRoot + id + ".png";
  }

  static vips::VImage Load(const std::string& path) {
    // Sequential access allows only one top-to-bottom read, and copy_memory pulls the whole
    // picture into memory. getpoint, band extraction and repeated operations then work, and
    // rendering the same id again later cannot disturb an image already loaded.
    return vips::VImage::new_from_file(path.c_str(), vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)).copy_memory();
  }

  static Ink InkOf(const vips::VImage& image, int top = 0, int bottom = -1) {
    // Scans the alpha band (band 3) over rows [top, bottom), where bottom -1 means the full
    // height. Rows are visited in order, so top is the first inked row and bottom the last. For
    // example, ink at x 3..40 in rows 5..30 gives {3, 5, 40, 30}.
    Ink ink;
    if (bottom < 0) bottom = image.height();
    size_t bytes = 0;
    std::unique_ptr<unsigned char, decltype(&g_free)> pixels(
        static_cast<unsigned char*>(image.extract_band(3).write_to_memory(&bytes)), &g_free);
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < image.width(); ++x)
        if (pixels.get()[static_cast<size_t>(y) * image.width() + x] > 0) {
          if (ink.left < 0 || x < ink.left) ink.left = x;
          ink.right = std::max(ink.right, x);
          if (ink.top < 0) ink.top = y;
          ink.bottom = y;
        }
    return ink;
  }

  test::TempDir dir;
  TGlobalInfo info;
  DayLog log;
};

TEST_F(TextImages, RedTextIsOpaqueRedOnTransparency) {
  const vips::VImage image = Load(Render({}));
  ASSERT_EQ(image.bands(), 4);
  EXPECT_EQ(image.getpoint(0, 0)[3], 0) << "the background is transparent";
  EXPECT_EQ(image.extract_band(3).max(), 255) << "the text is opaque";
  // Where the text is fully opaque it is pure red.
  const vips::VImage solid = image.extract_band(3) == 255;
  EXPECT_EQ((image.extract_band(0) & solid).max(), 255);
  EXPECT_EQ((image.extract_band(1) & solid).max(), 0);
  EXPECT_EQ((image.extract_band(2) & solid).max(), 0);
  EXPECT_GE(image.height(), 40);
  EXPECT_GT(image.width(), image.height()) << "five letters are wider than one line is high";
}

TEST_F(TextImages, LinesAlignLeftRightOrCentreInAnyLetterCase) {
  struct Case {
    std::string align;
    char where;
  } cases[] = {{"left", 'L'}, {"RIGHT", 'R'}, {"Right", 'R'}, {"center", 'C'}, {"justify", 'C'}, {"", 'C'}};
  for (const auto& c : cases) {
    Description d;
    d.text = "i\nwide wide line";
    d.align = c.align;
    const vips::VImage image = Load(Render(d));
    // The short line "i" sits in the upper half, so measuring its free room on each side shows the
    // alignment against the wider second line.
    const Ink shortLine = InkOf(image, 0, image.height() / 2);
    ASSERT_GE(shortLine.left, 0) << c.align;
    const int leftRoom = shortLine.left, rightRoom = image.width() - 1 - shortLine.right;
    if (c.where == 'L') {
      EXPECT_LT(leftRoom, 10) << c.align;
    } else {
      EXPECT_GT(leftRoom, image.width() / 4) << c.align;
    }
    if (c.where == 'R') {
      EXPECT_LT(rightRoom, 20) << c.align;  // the size/4 margin lies left of it
    }
    if (c.where == 'C') {
      EXPECT_NEAR(leftRoom, rightRoom, 12) << c.align;
    }
  }
}

TEST_F(TextImages, SizeRuleEmptyTextAmpersandAndFallbackFont) {
  Description empty;
  empty.text = "";
  const vips::VImage blank = Load(Render(empty, "empty"));
  // No text still gives one line's height. The width of 10 is the size 40 divided by 4.
  EXPECT_EQ(blank.width(), 10) << "a quarter of the font size";
  EXPECT_GE(blank.height(), 40);
  EXPECT_LT(blank.height(), 80) << "one line";
  EXPECT_EQ(blank.extract_band(3).max(), 0);

  Description escaped, plain;
  // After the XML is parsed, this text becomes "&amp;", and it must draw exactly like plain's,
  // which parses to "&".
  escaped.text = "A &amp;amp; B";  // the movie's "&amp;" inside the XML description
  plain.text = "A &amp; B";
  const vips::VImage a = Load(Render(escaped, "escaped")), b = Load(Render(plain, "plain"));
  ASSERT_EQ(a.width(), b.width());
  EXPECT_EQ((a - b).abs().max(), 0) << "\"&amp;\" is drawn as \"&\"";

  Description missing, fallback;
  missing.family = "No Such Family 4711";
  missing.text = fallback.text = "字体 Font";
  fallback.family = kFallbackFontFamily;
  const vips::VImage m = Load(Render(missing, "missing")), f = Load(Render(fallback, "fallback"));
  ASSERT_EQ(m.width(), f.width());
  EXPECT_EQ((m - f).abs().max(), 0) << "a family that is not installed draws as the fallback";
  PText element;
  element.FontFamily = "No Such Family 4711";
  element.FontSize = "20";
  element.Text = "x";
  // The direct renderer replaces the element's unknown family in place, so whoever holds the
  // element sees the fallback family.
  EXPECT_TRUE(RenderTextImage("direct.png", dir.Path(), element, true));
  EXPECT_EQ(element.FontFamily, kFallbackFontFamily) << "the element keeps the fallback name";
}

TEST_F(TextImages, VerticalTextRunsDownAndAPictureIsReplaced) {
  Description d;
  d.text = "一二三四";
  d.vertical = "true";
  d.bold = "TRUE";
  const vips::VImage upright = Load(Render(d));
  EXPECT_GT(upright.height(), 2 * upright.width());

  d.vertical = "false";
  // This reuses the id "t1", so the file is overwritten. The first image is unaffected because
  // Load already copied it into memory.
  const vips::VImage across = Load(Render(d));
  EXPECT_GT(across.width(), 2 * across.height()) << "the same id was not replaced";
}

TEST_F(TextImages, APictureDrawnAgainAfterOthersIsTheSameByteForByte) {
  // The pictures share their fonts; nothing of one drawing may show in the next.
  auto with = [](auto change) {
    Description d;
    change(d);
    return d;
  };
  const Description pictures[] = {
      {},
      with([](Description& d) { d.text = "一二三 abc"; d.vertical = "true"; d.bold = "true"; }),
      with([](Description& d) { d.family = "No Such Family"; d.size = "18"; d.align = "right"; }),
      with([](Description& d) { d.text = "R &amp; B\n第二行"; d.size = "64"; d.color = "255"; }),
  };
  std::vector<std::string> first;
  for (size_t i = 0; i < std::size(pictures); ++i) {
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(Render(pictures[i], "first" + std::to_string(i)), bytes));
    first.push_back(bytes);
  }
  // The second pass runs in reverse, so each picture now follows different predecessors. Picture
  // 0, drawn first before, is drawn last after pictures 3, 2 and 1. Any state carried between
  // drawings would change its bytes.
  for (size_t i = std::size(pictures); i-- > 0;) {
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(Render(pictures[i], "again" + std::to_string(i)), bytes));
    EXPECT_TRUE(bytes == first[i]) << pictures[i].Xml();
  }
}

// Sizes past the bound would overflow Pango's units or draw for minutes into gigabytes; the
// movie then finds no picture, as for any picture that could not be written.
TEST_F(TextImages, FontSizesAndPicturesPastTheBoundsGetNoPicture) {
  struct Case {
    std::string size, text;
  } cases[] = {{std::to_string(kMaxTextImageFontSize + 1), "Hi"},
               {"22000", "Hi"},
               {"2097152", "Hi"},
               {"2147483647", "Hi"},
               {std::to_string(kMaxTextImageFontSize), std::string(4000, 'W')}};
  for (const Case& c : cases) {
    Description d;
    d.size = c.size;
    d.text = c.text;
    std::string reply;
    // The command still succeeds and names the picture; only the file is absent.
    EXPECT_TRUE(GetTextImg(info, log, "big", d.Xml(), reply)) << "the reply names the picture as ever";
    EXPECT_FALSE(FileExists(info.FDefaultTextImgRoot + "big.png")) << c.size;
  }
  Description largest;
  largest.size = "1000";
  largest.text = "W";
  // A single letter at size 1000 must still be drawn, so the bound does not reject ordinary large
  // text.
  EXPECT_TRUE(FileExists(Render(largest, "large")));
}

TEST_F(TextImages, DescriptionsThatCannotBeReadAndOutsideNamesGetNoPicture) {
  auto with = [](auto change) {
    Description d;
    change(d);
    return d.Xml();
  };
  const std::string bad[] = {
      "not xml",
      "<Other/>",
      with([](Description& d) { d.size = "12.5"; }),
      with([](Description& d) { d.size = "big"; }),
      with([](Description& d) { d.bold = "yes"; }),
      with([](Description& d) { d.color = "red"; }),
      with([](Description& d) { d.vertical = ""; }),
  };
  for (const auto& xml : bad) {
    std::string reply = "untouched";
    // A refused description returns false and leaves the reply exactly as it was.
    EXPECT_FALSE(GetTextImg(info, log, "bad", xml, reply)) << xml;
    EXPECT_EQ(reply, "untouched");
  }
  EXPECT_FALSE(FileExists(info.FDefaultTextImgRoot + "bad.png"));

  std::string reply;
  // Ids that climb out of the folder, contain a separator or a drive colon, or are empty are all
  // refused.
  for (const char* id : {"../escape", "a/b", "C:x", ""}) EXPECT_FALSE(GetTextImg(info, log, id, Description{}.Xml(), reply)) << id;
  EXPECT_TRUE(GetTextImg(info, log, "ok", Description{}.Xml(), reply));
  EXPECT_EQ(reply, "<string>" + info.FDefaultTextImgRoot + "\\ok.png</string>") << "two separators, as the movie expects";

  Description sample;
  sample.imageName = "sample_1.png";
  sample.text = "宋体";
  // The reply joins the sample text and the given number. The sample itself is written under
  // FontSamples in the test folder.
  ASSERT_TRUE(GrenFont(info, log, sample.Xml(), 3, reply));
  EXPECT_EQ(reply, "<string>宋体3</string>");
  EXPECT_TRUE(FileExists(dir.File("FontSamples/sample_1.png")));
  sample.imageName = "../../escape.png";
  // An image name that climbs out of FontSamples is refused.
  EXPECT_FALSE(GrenFont(info, log, sample.Xml(), 3, reply));
}

}  // namespace
}  // namespace albumist
