// The support tool's stored-object commands, run as a separate program.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "app/fileutils.h"
#include "support/tempdir.h"

namespace {

struct RunResult {
  int exitCode = -1;
  std::string out;
};

// Runs the tool with standard error sent to a file, so both can be checked.
RunResult runTool(const std::string& args, const std::string& errFile) {
  const std::string tool = std::string(ALBUMIST_BIN_DIR) + "/albumist-tool";
  RunResult result;
  FILE* pipe = popen(("'" + tool + "' " + args + " 2>'" + errFile + "'").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) result.out.append(buf.data(), n);
  int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class ModelTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!albumist::FileExists(std::string(ALBUMIST_BIN_DIR) + "/albumist-tool"))
      GTEST_SKIP() << "albumist-tool is not built";
  }
  albumist::test::TempDir dir;
};

TEST_F(ModelTool, XmlNormalizeWritesTheStoredFormWithoutBom) {
  const std::string file = dir.write("fonts.xml", std::string(albumist::kUtf8Bom) +
                                                      "<X><fonts><p_supFonts><Del>TRUE</Del><ID>7.9</ID>"
                                                      "<IsSysFont>false</IsSysFont></p_supFonts></fonts></X>");
  RunResult r = runTool("xml-normalize TFontsClass Fonts '" + file + "'", dir.file("err.txt"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "<Fonts><fonts><p_supFonts><ID>7</ID><FontName/><Thumb1/><Thumb2/><IsSysFont>False</IsSysFont>"
            "<FontFilePath/><Del>True</Del></p_supFonts></fonts></Fonts>\r\n");
}

TEST_F(ModelTool, FailedReadsExitWithTheReason) {
  const std::string file = dir.write("bad.xml", "<?xml version=\"1.0\"?><TFontsClass/>");
  RunResult r = runTool("xml-normalize TFontsClass Fonts '" + file + "'", dir.file("err.txt"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(dir.read("err.txt").find("does not start with an element"), std::string::npos);

  r = runTool("xml-normalize NoSuchClass R '" + file + "'", dir.file("err.txt"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(dir.read("err.txt").find("NoSuchClass"), std::string::npos);
}

TEST_F(ModelTool, PrintingOrderNormalisesTheDesignerDocument) {
  const std::string file = dir.write("order.xml", "<order><Printings/></order>");
  RunResult r = runTool("printing-order '" + file + "'", dir.file("err.txt"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "<PrintingOrder><Printings/></PrintingOrder>\r\n");

  const std::string bad = dir.write("bad.xml", "<order><Printings><e><BuyNum>x</BuyNum></e></Printings></order>");
  r = runTool("printing-order '" + bad + "'", dir.file("err.txt"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(dir.read("err.txt").find("PrintingElement"), std::string::npos);
}

}  // namespace
