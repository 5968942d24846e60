// The proof PDF: one page a preview picture, the same pixels when the PDF is turned back into
// pictures, and nothing left behind when a picture cannot be read or the writing is stopped.
#include <gtest/gtest.h>
#include <vips/vips8>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "designer/proofpdf.h"
#include "foundation/fileutils.h"
#include "support/tempdir.h"
#include "support/toolrunner.h"

namespace albumist {
namespace {

namespace fs = std::filesystem;

class ProofPdf : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(VIPS_INIT("test_core_designer"), 0); }

  // A page picture with a colour field and a pattern (so a shifted or scaled page shows).
  std::string Picture(int index, int width, int height) {
    vips::VImage x = vips::VImage::xyz(width, height);
    vips::VImage stripes = (x.extract_band(0) / 40 + x.extract_band(1) / 40) % 2 * 120;
    vips::VImage page = stripes.bandjoin(stripes * 0 + 40 * index + 60).bandjoin(255 - stripes).cast(VIPS_FORMAT_UCHAR);
    page = page.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    const std::string path = dir.Path() + "Preview/" + std::to_string(index) + ".png";
    EnsureFolder(dir.Path() + "Preview/");
    page.write_to_file(path.c_str());
    return path;
  }

  // The PDF's pages as pictures at the resolution the proof was written at.
  std::vector<vips::VImage> Rendered(const std::string& pdf, int dpi) {
    const std::string prefix = dir.Path() + "rendered";
    const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -png '" + pdf + "' '" + prefix + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
      if (entry.path().filename().string().rfind("rendered", 0) == 0) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    std::vector<vips::VImage> pages;
    for (const auto& f : files) pages.push_back(vips::VImage::new_from_file(f.c_str()).copy_memory());
    return pages;
  }

  test::TempDir dir;
};

TEST_F(ProofPdf, EachPictureBecomesAPageThatRendersBackToTheSamePixels) {
  ProofPdfRequest request;
  request.pictures = {Picture(0, 600, 300), Picture(1, 600, 300), Picture(2, 300, 400)};
  EXPECT_EQ(PreviewPictures(dir.Path() + "Preview"), request.pictures);
  request.captions = ProofCaptions(17, 3);
  EXPECT_EQ(request.captions, (std::vector<std::string>{"封面", "第1页", "第2页"}));
  request.title = "时光旅行照片书";
  request.target = dir.Path() + "out/proof.pdf";
  request.dpi = 100;
  std::vector<int> told;
  std::string errorMsg;
  ASSERT_TRUE(WriteProofPdf(request, [&](int done, int total) {
    told.push_back(done * 10 + total);
    return true;
  }, errorMsg)) << errorMsg;
  EXPECT_EQ(told, (std::vector<int>{13, 23, 33}));
  EXPECT_FALSE(fs::exists(request.target + ".part"));

  const std::vector<vips::VImage> pages = Rendered(request.target, 100);
  ASSERT_EQ(pages.size(), 3u);
  for (size_t i = 0; i < pages.size(); ++i) {
    const vips::VImage source = vips::VImage::new_from_file(request.pictures[i].c_str());
    // The picture sits a quarter inch (18 pt = 25 px at 100 dpi) in from the page's corner, one
    // pixel of the picture a pixel of the page.
    const vips::VImage shown = pages[i].extract_band(0, vips::VImage::option()->set("n", 3)).extract_area(25, 25, source.width(), source.height());
    const double difference = (shown.cast(VIPS_FORMAT_FLOAT) - source.cast(VIPS_FORMAT_FLOAT)).abs().avg();
    EXPECT_LT(difference, 6.0) << "page " << i;
    // The caption band under the picture holds text.
    const vips::VImage band = pages[i].extract_area(25, 25 + source.height() + 10, source.width(), 14);
    EXPECT_LT(band.min(), 160.0) << "page " << i << " has no caption";
  }

  // The same from the command line.
  if (!test::ToolIsBuilt()) return;
  const auto tool = test::RunTool({"proof-pdf", dir.Path() + "Preview", dir.Path() + "tool.pdf", "时光旅行照片书"});
  EXPECT_EQ(tool.exitCode, 0) << tool.err;
  EXPECT_NE(tool.out.find("3 pages"), std::string::npos) << tool.out;
  EXPECT_NE(test::RunTool({"proof-pdf", dir.Path() + "nothing", dir.Path() + "none.pdf"}).exitCode, 0);
  EXPECT_FALSE(fs::exists(dir.Path() + "none.pdf"));
}

TEST_F(ProofPdf, APictureThatCannotBeReadOrAStopLeavesNoFile) {
  ProofPdfRequest request;
  request.pictures = {Picture(0, 200, 100), dir.Path() + "Preview/1.png"};
  std::string errorMsg;
  ASSERT_TRUE(WriteFileAtomically(request.pictures[1], "not a picture", errorMsg));
  request.target = dir.Path() + "proof.pdf";
  EXPECT_FALSE(WriteProofPdf(request, nullptr, errorMsg));
  EXPECT_NE(errorMsg.find("1.png"), std::string::npos) << errorMsg;

  request.pictures = {Picture(0, 200, 100), Picture(1, 200, 100)};
  EXPECT_FALSE(WriteProofPdf(request, [](int done, int) { return done < 1; }, errorMsg));
  EXPECT_EQ(errorMsg, "stopped");

  request.pictures.clear();
  EXPECT_FALSE(WriteProofPdf(request, nullptr, errorMsg));
  EXPECT_FALSE(fs::exists(request.target));
  EXPECT_FALSE(fs::exists(request.target + ".part"));

  // An earlier proof stays as it was when a new one fails.
  ASSERT_TRUE(WriteFileAtomically(request.target, "earlier", errorMsg));
  request.pictures = {dir.Path() + "Preview/missing.png"};
  EXPECT_FALSE(WriteProofPdf(request, nullptr, errorMsg));
  std::string kept;
  ASSERT_TRUE(ReadFileBytes(request.target, kept));
  EXPECT_EQ(kept, "earlier");
}

}  // namespace
}  // namespace albumist
