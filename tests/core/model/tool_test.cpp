// The support tool's stored-object commands, run as a separate program.
#include <gtest/gtest.h>

#include <vector>

#include "app/fileutils.h"
#include "support/tempdir.h"
#include "support/toolrunner.h"

namespace {

// Runs the tool with standard error sent to a file, so both can be checked.
struct RunResult {
  int exitCode = -1;
  std::string out;
};

RunResult runTool(const std::vector<std::string>& args, const std::string& errFile) {
  albumist::test::ToolResult r = albumist::test::RunTool(args);
  albumist::WriteFileAtomically(errFile, r.err);
  return {r.exitCode, r.out};
}

class ModelTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!albumist::test::ToolIsBuilt())
      GTEST_SKIP() << "albumist-tool is not built";
  }
  albumist::test::TempDir dir;
};

TEST_F(ModelTool, XmlNormalizeWritesTheStoredFormWithoutBom) {
  const std::string file = dir.write("fonts.xml", std::string(albumist::kUtf8Bom) +
                                                      "<X><fonts><p_supFonts><Del>TRUE</Del><ID>7.9</ID>"
                                                      "<IsSysFont>false</IsSysFont></p_supFonts></fonts></X>");
  RunResult r = runTool({"xml-normalize", "TFontsClass", "Fonts", file}, dir.file("err.txt"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "<Fonts><fonts><p_supFonts><ID>7</ID><FontName/><Thumb1/><Thumb2/><IsSysFont>False</IsSysFont>"
            "<FontFilePath/><Del>True</Del></p_supFonts></fonts></Fonts>\r\n");
}

TEST_F(ModelTool, FailedReadsExitWithTheReason) {
  const std::string file = dir.write("bad.xml", "<?xml version=\"1.0\"?><TFontsClass/>");
  RunResult r = runTool({"xml-normalize", "TFontsClass", "Fonts", file}, dir.file("err.txt"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(dir.read("err.txt").find("does not start with an element"), std::string::npos);

  r = runTool({"xml-normalize", "NoSuchClass", "R", file}, dir.file("err.txt"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(dir.read("err.txt").find("NoSuchClass"), std::string::npos);
}

TEST_F(ModelTool, PrintingOrderNormalisesTheDesignerDocument) {
  const std::string file = dir.write("order.xml", "<order><Printings/></order>");
  RunResult r = runTool({"printing-order", file}, dir.file("err.txt"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "<PrintingOrder><Printings/></PrintingOrder>\r\n");

  const std::string bad = dir.write("bad.xml", "<order><Printings><e><BuyNum>x</BuyNum></e></Printings></order>");
  r = runTool({"printing-order", bad}, dir.file("err.txt"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(dir.read("err.txt").find("PrintingElement"), std::string::npos);
}

}  // namespace
