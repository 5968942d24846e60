// The support tool's stored-object commands, run as a separate program.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/fileutils.h"
#include "support/tempdir.h"
#include "support/toolrunner.h"

namespace albumist {

namespace {

// Runs the tool with standard error sent to a file, so both can be checked.
struct RunResult {
  int exitCode = -1;
  std::string out;
};

// Only the exit code and standard output are returned. Standard error goes into errFile, which the
// tests read back through dir.Read.
RunResult RunTool(const std::vector<std::string>& args, const std::string& errFile) {
  albumist::test::ToolResult r = albumist::test::RunTool(args);
  std::string error;
  albumist::WriteFileAtomically(errFile, r.err, error);
  return {r.exitCode, r.out};
}

class ModelTool : public ::testing::Test {
 protected:
  // When the tool binary is absent, every test in this fixture is skipped rather than failed.
  void SetUp() override {
    if (!albumist::test::ToolIsBuilt())
      GTEST_SKIP() << "albumist-tool is not built";
  }
  albumist::test::TempDir dir;
};

// The input has a BOM, a root named X, fields out of order and ID 7.9. The output has no BOM and
// the root is named "Fonts" from the argument. Fields are in declared order, with missing ones as
// empty elements. ID is written as 7, and the flags as True and False.
TEST_F(ModelTool, XmlNormalizeWritesTheStoredFormWithoutBom) {
  const std::string file = dir.Write("fonts.xml", std::string(albumist::kUtf8Bom) +
                                                      "<X><fonts><p_supFonts><Del>TRUE</Del><ID>7.9</ID>"
                                                      "<IsSysFont>false</IsSysFont></p_supFonts></fonts></X>");
  RunResult r = RunTool({"xml-normalize", "TFontsClass", "Fonts", file}, dir.File("err.txt"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out,
            "<Fonts><fonts><p_supFonts><ID>7</ID><FontName/><Thumb1/><Thumb2/><IsSysFont>False</IsSysFont>"
            "<FontFilePath/><Del>True</Del></p_supFonts></fonts></Fonts>\r\n");
}

TEST_F(ModelTool, FailedReadsExitWithTheReason) {
  const std::string file = dir.Write("bad.xml", "<?xml version=\"1.0\"?><TFontsClass/>");
  // A read that fails exits with 1, writes nothing to standard output and puts the reason on
  // standard error.
  RunResult r = RunTool({"xml-normalize", "TFontsClass", "Fonts", file}, dir.File("err.txt"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(dir.Read("err.txt").find("does not start with an element"), std::string::npos);

  // An unknown class name fails the same way, and the name appears in the message.
  r = RunTool({"xml-normalize", "NoSuchClass", "R", file}, dir.File("err.txt"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(dir.Read("err.txt").find("NoSuchClass"), std::string::npos);
}

// printing-order takes only the file. An empty Printings list is written back as a self-closing
// list under the root PrintingOrder.
TEST_F(ModelTool, PrintingOrderNormalisesTheDesignerDocument) {
  const std::string file = dir.Write("order.xml", "<order><Printings/></order>");
  RunResult r = RunTool({"printing-order", file}, dir.File("err.txt"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "<PrintingOrder><Printings/></PrintingOrder>\r\n");

  // An unconvertible BuyNum fails the command, and the message names the element class that could
  // not be read.
  const std::string bad = dir.Write("bad.xml", "<order><Printings><e><BuyNum>x</BuyNum></e></Printings></order>");
  r = RunTool({"printing-order", bad}, dir.File("err.txt"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(dir.Read("err.txt").find("PrintingElement"), std::string::npos);
}

// Lists whose element is written in another letter case are read, never dropped with success.
TEST_F(ModelTool, ListElementsInAnyLetterCaseAreRead) {
  // Each case holds the command's arguments, the input file's text and the pieces the output must
  // contain.
  struct Case {
    std::vector<std::string> args;  // the file's path is appended
    std::string file;
    std::vector<std::string> expected;  // parts the output must hold
  };
  // These fragments are reused across cases. numbers gives TBook the fields it needs for a
  // successful read.
  const std::string page = "<BookPage><PageNo>3</PageNo><BackgroundColor>0</BackgroundColor></BookPage>";
  const std::string numbers = "<BookType>17</BookType><PageCount>1</PageCount><SizeId>1</SizeId>"
                              "<EditWidth>1</EditWidth><EditHeight>1</EditHeight><Scale>1</Scale>";
  // Every number and flag of a print, field names in the designer's mixed case.
  const std::string print =
      "<photopixelwidth>4000</photopixelwidth><PhotoPixelHeight>3000</PhotoPixelHeight>"
      "<PrintingSizeId>6</PrintingSizeId><PrintingX>0</PrintingX><PrintingY>0</PrintingY>"
      "<PrintingPixelWidth>1800</PrintingPixelWidth><PrintingPixelHeight>1200</PrintingPixelHeight>"
      "<PrintingScale>0.45</PrintingScale><CutX>0</CutX><CutY>0</CutY><CutW>1</CutW><CutH>1</CutH>"
      "<Fuzzy>false</Fuzzy><ProdID>301</ProdID><Rotate>90</Rotate><PixelFullFill>true</PixelFullFill>"
      "<IsCut>False</IsCut><isselected>TRUE</isselected>";
  // The cases are: lowercase list and field names in a designer order; an upper-case list whose
  // entries have an arbitrary tag; a lowercase "pages" under a root named TBook; and lowercase
  // names nested two lists deep. Each case expects the output in the stored letter case.
  const Case cases[] = {
      {{"printing-order"},
       "<order><printings><e><PhotoId>p1</PhotoId><buynum>2</buynum>" + print + "</e><e><PhotoId>p2</PhotoId>"
       "<BuyNum>1</BuyNum>" + print + "</e></printings></order>",
       {"<PrintingOrder><Printings><PrintingElement><PhotoId>p1</PhotoId><PhotoPixelWidth>4000",
        "<BuyNum>2</BuyNum>", "<PhotoId>p2</PhotoId>", "<isSelected>True</isSelected>"}},
      {{"printing-order"}, "<order><PRINTINGS><x><PhotoId>p3</PhotoId><BuyNum>1</BuyNum>" + print +
       "</x></PRINTINGS></order>",
       {"<Printings><PrintingElement><PhotoId>p3</PhotoId>"}},
      {{"xml-normalize", "TBook", "Book"}, "<TBook>" + numbers + "<pages>" + page + page + "</pages></TBook>",
       {"<Pages><BookPage><PageTitle/><PageNo>3</PageNo>", "</BookPage><BookPage>"}},
      {{"xml-normalize", "TBook", "Book"},
       "<Book>" + numbers + "<Pages><BookPage><pageno>3</pageno><backgroundcolor>0</backgroundcolor>"
       "<texts><PText><text>Hi</text><X>0</X><Y>0</Y><Width>0</Width><Height>0</Height><Rotation>0</Rotation>"
       "<Scale>0</Scale><LayerIndex>0</LayerIndex><Alpha>0</Alpha><isLocked>False</isLocked>"
       "<FontBold>False</FontBold><FontColor>0</FontColor><HasBGColor>False</HasBGColor>"
       "<Background_Color>0</Background_Color><HasBorder>False</HasBorder><BorderColor>0</BorderColor>"
       "<DirectionVertical>False</DirectionVertical></PText></texts></BookPage></Pages></Book>",
       {"<Texts><PText>", "<Text>Hi</Text>"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // Every case writes the same in.xml, replacing the previous case's input.
    args.push_back(dir.Write("in.xml", c.file));
    RunResult r = RunTool(args, dir.File("err.txt"));
    // On a nonzero exit, the tool's standard error is printed to show the reason.
    EXPECT_EQ(r.exitCode, 0) << dir.Read("err.txt");
    // Checks pieces rather than the whole text, since the full output also contains every
    // defaulted field.
    for (const std::string& part : c.expected) EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
  }
}

// "two words" is not a valid element name. The tool exits with 1, writes no partial output and
// names the rejected root on standard error.
TEST_F(ModelTool, AnUnwritableRootNameFailsWithoutOutput) {
  const std::string file = dir.Write("fonts.xml", "<X><fonts/></X>");
  RunResult r = RunTool({"xml-normalize", "TFontsClass", "two words", file}, dir.File("err.txt"));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(dir.Read("err.txt").find("two words"), std::string::npos);
}

}  // namespace

}  // namespace albumist
