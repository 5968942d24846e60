// The designer call protocol: what a movie call decodes to, which calls a command table runs,
// the replies and host calls as the movies read them, and the editor configuration reply.
#include <gtest/gtest.h>

#include <stdexcept>

#include "designer/commandtable.h"
#include "designer/editorconfigreply.h"
#include "designer/movierequest.h"
#include "support/tempdir.h"

namespace albumist {
namespace {

// Builds an invoke element with the argument markup inserted raw, so each case writes its
// arguments' XML by hand.
std::string Invoke(const std::string& name, const std::string& arguments) {
  return "<invoke name=\"" + name + "\" returntype=\"xml\">" + arguments + "</invoke>";
}

// "T:text" / "I:number" / "X" per argument, or "fails".
std::string Decoded(const std::string& request) {
  MovieRequest decoded;
  // Any decode failure collapses to "fails", so each case's expectation is one string.
  if (!DecodeMovieRequest(request, decoded)) return "fails";
  std::string out = decoded.name;
  for (const auto& a : decoded.arguments) {
    out += " ";
    switch (a.kind) {
      // Text arguments print as "T:", integers as "I:" with std::to_string, and any other kind,
      // such as bool, as "X".
      case MovieArgument::Kind::Text: out += "T:" + a.text; break;
      case MovieArgument::Kind::Integer: out += "I:" + std::to_string(a.number); break;
      default: out += "X";
    }
  }
  return out;
}

TEST(MovieRequest, ArgumentsDecodeByTheirElementNames) {
  // Each request is paired with its expected Decoded string. A missing arguments element counts as
  // none, entities and CDATA are resolved, a number holding an element decodes as text, 2147483648
  // (one past the largest 32-bit int) fails, and a wrong root, a missing name, unclosed markup or
  // bad leading bytes all fail.
  struct Case {
    std::string request, decoded;
  } cases[] = {
      {Invoke("GetTemplate", ""), "GetTemplate"},  // no "arguments": no arguments
      {Invoke("GetTemplate", "<arguments></arguments>"), "GetTemplate"},
      {Invoke("a", "<arguments><string>x &amp; y</string><number>-42</number></arguments>"), "a T:x & y I:-42"},
      {Invoke("a", "<arguments><string><![CDATA[<b>]]></string></arguments>"), "a T:<b>"},
      {Invoke("a", "<arguments><string>中文</string></arguments>"), "a T:中文"},
      // Markup inside an argument stands as markup: the first child only.
      {Invoke("a", "<arguments><string><ImagesList><Images/></ImagesList></string></arguments>"),
       "a T:<ImagesList><Images/></ImagesList>"},
      {Invoke("a", "<arguments><string>text<b>bold</b></string></arguments>"), "a T:text"},
      {Invoke("a", "<arguments><number><n>1</n></number></arguments>"), "a T:<n>1</n>"},
      {Invoke("a", "<arguments><bool>true</bool></arguments>"), "a X"},
      // White space is a text like any other; between elements it is layout.
      {Invoke("a", "<arguments><string> </string><string>\n</string></arguments>"), "a T:  T:\n"},
      {Invoke("a", "<arguments>\n  <string>x</string>\n</arguments>"), "a T:x"},
      {Invoke("a", "<arguments>\n</arguments>"), "a"},
      // An empty element fails the whole call, whatever its name.
      {Invoke("a", "<arguments><string>x</string><string></string></arguments>"), "fails"},
      {Invoke("a", "<arguments><string/></arguments>"), "fails"},
      {Invoke("a", "<arguments><number>2147483648</number></arguments>"), "fails"},
      {Invoke("a", "<arguments><number>12abc</number></arguments>"), "fails"},
      {"<call name=\"a\"/>", "fails"},
      {"<invoke returntype=\"xml\"/>", "fails"},
      {"<invoke name=\"a\"><arguments>", "fails"},
      {"", "fails"},
      {"\xff\xfe<invoke", "fails"},
  };
  // The request is printed on failure so the failing case can be found.
  for (const auto& c : cases) EXPECT_EQ(Decoded(c.request), c.decoded) << c.request;
}

TEST(MovieRequest, HostCallsAndRepliesInsertTheirPayloadsAsTheyStand) {
  // With no payload the arguments element is still written, empty.
  EXPECT_EQ(HostCall("PreviewCallBack"), R"(<invoke name="PreviewCallBack" returntype="xml"><arguments></arguments></invoke>)");
  // The payload is inserted unescaped: "a&b.jpg" stays as it is inside the string element.
  EXPECT_EQ(HostCall("cb", "<ImagesList><Images><P_Images><Path>a&b.jpg</Path></P_Images></Images></ImagesList>"),
            R"(<invoke name="cb" returntype="xml"><arguments><string><ImagesList><Images><P_Images><Path>a&b.jpg</Path></P_Images></Images></ImagesList></string></arguments></invoke>)");
  // A number is written as a string element, like the text after it.
  EXPECT_EQ(HostCall("getMoreMaterialBack", 3, "k1,k2"),
            R"(<invoke name="getMoreMaterialBack" returntype="xml"><arguments><string>3</string><string>k1,k2</string></arguments></invoke>)");
  EXPECT_EQ(TextReply("<Book/>"), "<string><Book/></string>");
  // The folder and file are joined with a backslash even when the folder already ends in one:
  // "/p/TextImg\" and "t1.png" give two backslashes before the file name.
  EXPECT_EQ(FolderFileReply("/p/TextImg\\", "t1.png"), "<string>/p/TextImg\\\\t1.png</string>");
  // Text and number are joined with no separator.
  EXPECT_EQ(TextNumberReply("宋体", 7), "<string>宋体7</string>");

  // What the host sends, the movie side reads back as the same call.
  EXPECT_EQ(Decoded(HostCall("getMoreMaterialBack", 3, "k1")), "getMoreMaterialBack T:3 T:k1");
}

class Commands : public ::testing::Test {
 protected:
  // Every work-designer command is bound to a handler that records its name before acting.
  // GetTemplate and getEmptyTemplate reply, GetFontsList throws, SaveGood sets a reply that must
  // not come out, and PreViewWork reports failure by returning false.
  Commands() : table(WorkDesignerCommands()) {
    for (const auto& command : WorkDesignerCommands())
      table.Bind(command.name, [this, name = command.name](const std::vector<MovieArgument>& args, std::string& reply) {
        calls.push_back(name);
        if (name == "GetTemplate") reply = TextReply("<Book/>");
        // Reading args[0].number relies on Dispatch having checked that exactly one integer
        // argument is present.
        if (name == "getEmptyTemplate") reply = TextReply("tmp" + std::to_string(args[0].number));
        if (name == "GetFontsList") throw std::runtime_error("no font list");
        if (name == "SaveGood") reply = "a flag never answers";
        return name != "PreViewWork";
      });
  }
  CommandTable table;
  std::vector<std::string> calls;
};

// Command names match case-insensitively, and the argument count and kinds must match the
// signature exactly. An empty string argument fails the decode, a handler that throws or returns
// false gives "", and a flag command's reply is dropped even though it ran.
TEST_F(Commands, OnlyCallsWithExactlyTheCommandsArgumentsRun) {
  struct Case {
    std::string request, reply, ran;
  } cases[] = {
      {Invoke("gettemplate", ""), "<string><Book/></string>", "GetTemplate"},
      {Invoke("GETTEMPLATE", "<arguments></arguments>"), "<string><Book/></string>", "GetTemplate"},
      {Invoke("getEmptyTemplate", "<arguments><number>1001</number></arguments>"), "<string>tmp1001</string>",
       "getEmptyTemplate"},
      {Invoke("getEmptyTemplate", "<arguments><string>1001</string></arguments>"), "", ""},
      {Invoke("getEmptyTemplate", ""), "", ""},
      {Invoke("getEmptyTemplate", "<arguments><number>1</number><number>2</number></arguments>"), "", ""},
      {Invoke("SaveGood", "<arguments><string>1</string><string>&lt;Book/&gt;</string><string>AAAA</string></arguments>"),
       "", "SaveGood"},
      {Invoke("SaveGood", "<arguments><string>1</string><string>&lt;Book/&gt;</string><string></string></arguments>"),
       "", ""},
      {Invoke("SaveGood", "<arguments><string>1</string><string>x</string><bool>1</bool></arguments>"), "", ""},
      {Invoke("GetFontsList", ""), "", "GetFontsList"},  // threw
      {Invoke("PreViewWork", "<arguments><string>a</string><string>b</string></arguments>"), "", "PreViewWork"},
      {Invoke("NoSuchCommand", ""), "", ""},
      {"not a call", "", ""},
  };
  for (const auto& c : cases) {
    calls.clear();
    EXPECT_EQ(table.Dispatch(c.request), c.reply) << c.request;
    // Only the first recorded call is compared; "" means no handler ran.
    EXPECT_EQ(calls.empty() ? "" : calls.front(), c.ran) << c.request;
  }
}

TEST(CommandTables, BothDesignersKnowTheirCommands) {
  CommandTable photo(PhotoDesignerCommands());
  // Bind succeeds only for a name listed in the table's own signatures.
  EXPECT_TRUE(photo.Bind("SavePrinting", [](const auto&, std::string&) { return true; }));
  EXPECT_FALSE(photo.Bind("SaveGood", [](const auto&, std::string&) { return true; })) << "a work designer command";
  ASSERT_NE(photo.Find("savePRINTING"), nullptr);
  EXPECT_EQ(photo.Find("SavePrinting")->params.size(), 4u);
  // A listed command with no handler bound dispatches to "".
  EXPECT_EQ(photo.Dispatch(Invoke("LoadWorks", "<arguments><string>x</string></arguments>")), "") << "not bound";

  CommandTable work(WorkDesignerCommands());
  // Find matches names case-insensitively, as the "savePRINTING" lookup above shows, and returns
  // nullptr for an unknown name.
  const CommandSignature* gren = work.Find("GrenFont");
  ASSERT_NE(gren, nullptr);
  EXPECT_EQ(gren->params[1].kind, ParamKind::Integer);
  EXPECT_EQ(gren->result, ResultKind::Text);
  EXPECT_EQ(work.Find("getMoreMaterial")->params[0].kind, ParamKind::Integer);
  EXPECT_EQ(work.Find("TellDelphiReadyForSaveAllPreviewImg")->result, ResultKind::Flag);

  // The page's report of a change: no arguments, nothing to answer, in both designers.
  for (const CommandTable* table : {&work, &photo}) {
    const CommandSignature* changed = table->Find("WorkChanged");
    ASSERT_NE(changed, nullptr);
    EXPECT_TRUE(changed->params.empty());
    EXPECT_EQ(changed->result, ResultKind::Flag);
  }
}

// Fields come out in a fixed order with values XML-escaped, and twEdit is written as Mode 1. The
// third argument chooses whether GetTmplateImgUrl carries FTempLateUrl or is an empty element, and
// the text ends with CRLF.
TEST(EditorConfig, TheRecordOfTheCurrentWorkInItsPropertyOrder) {
  test::TempDir dir;
  TGlobalInfo info(dir.Path());
  TWorkInfo work(info);
  work.ProdArgs = "a=1&b=<2>";
  work.workmode = twEdit;
  const std::string expected = "<Config><WorkID>" + work.workid.Text() + "</WorkID><ProdArgs>a=1&amp;b=&lt;2&gt;</ProdArgs>" +
                               "<Mode>1</Mode><UserWorkRoot>" + work.userWorkRoot + "</UserWorkRoot>" +
                               "<LocalTemplateDirRoot>" + info.FLocalTemplateDirRoot + "</LocalTemplateDirRoot>";
  EXPECT_EQ(EditorConfigXml(info, work, true),
            expected + "<GetTmplateImgUrl>" + info.FTempLateUrl + "</GetTmplateImgUrl></Config>\r\n");
  EXPECT_EQ(EditorConfigXml(info, work, false), expected + "<GetTmplateImgUrl/></Config>\r\n");
}

}  // namespace
}  // namespace albumist
