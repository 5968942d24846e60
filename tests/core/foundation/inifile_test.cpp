// Settings files as the Windows profile routines read and wrote them.
#include "foundation/inifile.h"

#include <gtest/gtest.h>

#include "foundation/fileutils.h"
#include "foundation/globalinfo.h"
#include "support/tempdir.h"

namespace albumist {

namespace {

using albumist::test::TempDir;

TEST(IniFile, ReadsValuesAsTheProfileRoutinesDid) {
  struct Case {
    const char* file;
    const char* value;  // of key "Key" in section "S"; nullptr when missing
  };
  const Case cases[] = {
      {"[S]\r\nKey=\"q.example\"\r\n", "q.example"},
      {"[S]\r\nKey = \"a b\" \r\n", "a b"},
      {"[S]\r\nKey=\" padded \"\r\n", " padded "},
      {"[S]\r\nKey=\"\"\r\n", ""},
      {"[S]\r\nKey=\"open\r\n", "\"open"},
      {"[S]\r\nKey=close\"\r\n", "close\""},
      {"[S]\r\nKey=a \"b\" c\r\n", "a \"b\" c"},
      {"[S]\r\nKey=\"\r\n", "\""},
      {"[S]\r\nKey=first\r\nKey=second\r\n", "first"},
      {"[S]\r\nKey=first\r\nkey=\"second\"\r\n", "first"},  // keys ignore letter case
      {"[S]\r\nKey=first\r\n[T]\r\nKey=other\r\n[S]\r\nKey=second\r\n", "first"},
      {"\xEF\xBB\xBF[S]\nKey=  plain value  \n", "plain value"},
      {"[S]\r\nOther=1\r\n", nullptr},
  };
  for (const Case& c : cases) {
    TempDir dir;
    IniFile ini;
    ASSERT_TRUE(ini.Load(dir.Write("a.ini", c.file))) << c.file;
    EXPECT_EQ(ini.HasKey("S", "Key"), c.value != nullptr) << c.file;
    EXPECT_EQ(ini.ReadString("S", "Key", "<none>"), c.value ? c.value : "<none>") << c.file;
  }
}

// The duplicate UserName collapses into one line that holds the new value where the first one
// stood. New keys are appended after the existing ones in their section, and a new section goes at
// the end. The expected text puts two empty lines before the new section. A value with outer
// blanks is written in quotes so that it reads back unchanged.
TEST(IniFile, WritesKeyEqualsValueWithCrLfAndBom) {
  TempDir dir;
  const std::string path = dir.Write("Config.INI", "[RunData]\r\nUserName=old\r\nUserName=older\r\nQQ=1\r\n");
  IniFile ini;
  ASSERT_TRUE(ini.Load(path));
  ini.WriteString("RunData", "UserName", "张三");
  ini.WriteString("RunData", "Address", "Room 5, Main St");
  ini.WriteInteger("RunData", "AutoLogin", 1);
  ini.WriteString("Other", "Edge", " blanks ");
  ASSERT_TRUE(ini.Save(path));
  EXPECT_EQ(dir.Read("Config.INI"),
            "\xEF\xBB\xBF[RunData]\r\nUserName=张三\r\nQQ=1\r\nAddress=Room 5, Main St\r\nAutoLogin=1\r\n\r\n\r\n"
            "[Other]\r\nEdge=\" blanks \"\r\n");

  IniFile back;
  ASSERT_TRUE(back.Load(path));
  EXPECT_EQ(back.ReadString("RunData", "UserName", ""), "张三");
  EXPECT_EQ(back.ReadString("Other", "Edge", ""), " blanks ");
  EXPECT_EQ(back.ReadInteger("RunData", "AutoLogin", 0), 1);
}

// The configuration is read from the folder given to TGlobalInfo: the quoted first TmpService wins
// over the later duplicate, loses its quotes, and its host is wrapped into the service URL.
TEST(IniFile, QuotedHostGivesAPlainServiceAddress) {
  TempDir dir;
  dir.Write("AlbumistConfig.INI", "[Manage]\r\nTmpService=\"q.example\"\r\nTmpService=late.example\r\n");
  TGlobalInfo info(dir.Path());
  EXPECT_EQ(info.FTmpserviceUrl, "http://q.example/TmpServices.asmx?WSDL");
}

}  // namespace

}  // namespace albumist
