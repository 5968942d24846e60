// The support tool's foundation commands, run as their own process.
#include <gtest/gtest.h>

#include "foundation/codepage.h"
#include "foundation/textcipher.h"
#include "support/tempdir.h"
#include "support/toolrunner.h"

namespace albumist {

namespace {

using albumist::test::RunTool;

// Each test gets a fresh temporary program folder; tests are skipped, not failed, when the tool
// binary is absent.
class FoundationTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!albumist::test::ToolIsBuilt()) GTEST_SKIP() << "albumist-tool is not built";
  }
  albumist::test::TempDir program;
};

TEST_F(FoundationTool, CipherRoundTripWithConfiguredAndGivenKeys) {
  // The tool prints its result followed by a newline, so expected outputs have \n appended, and
  // the newline is cut off before the hex is fed back.
  auto encrypted = RunTool({"--program-folder", program.Path(), "encrypt-hex", "@3@@17@"});
  ASSERT_EQ(encrypted.exitCode, 0) << encrypted.err;
  // With no configuration file in the program folder, the tool's default key must be the fixed key
  // given here, since the expected text is enciphered in-process with it.
  EXPECT_EQ(encrypted.out, albumist::EncipherSetting("@3@@17@", "wr19870527") + "\n");
  std::string hex = encrypted.out.substr(0, encrypted.out.size() - 1);
  EXPECT_EQ(RunTool({"--program-folder", program.Path(), "decrypt-hex", hex}).out, "@3@@17@\n");

  // The configuration's own key is the default key of both commands.
  program.Write("AlbumistConfig.INI", "[Manage]\nDecKey=另一个\n");
  // Once the configuration names a DecKey, encrypting without a key must equal encrypting with
  // that key given explicitly, and decrypting without a key must recover the text.
  auto own = RunTool({"--program-folder", program.Path(), "encrypt-hex", "照片"});
  EXPECT_EQ(own.out, RunTool({"--program-folder", program.Path(), "encrypt-hex", "照片", "另一个"}).out);
  std::string ownHex = own.out.substr(0, own.out.size() - 1);
  EXPECT_EQ(RunTool({"--program-folder", program.Path(), "decrypt-hex", ownHex}).out, "照片\n");

  // Hex that cannot be decoded is not a usage error: the command still exits with 0 and prints an
  // empty line.
  auto broken = RunTool({"--program-folder", program.Path(), "decrypt-hex", "zz"});
  EXPECT_EQ(broken.exitCode, 0);
  EXPECT_EQ(broken.out, "\n");
}

TEST_F(FoundationTool, DigestIdentifierAndUsageErrors) {
  EXPECT_EQ(RunTool({"md5", "abc"}).out, "900150983cd24fb0d6963f7d28e17f72\n");
  auto guid = RunTool({"guid"});
  // 32 hex digits plus the newline, so the first non-hex character is that newline at index 32.
  ASSERT_EQ(guid.out.size(), 33u);
  EXPECT_EQ(guid.out.find_first_not_of("0123456789ABCDEF"), 32u);
  // A missing argument, an extra argument, an unknown command and no command all exit with 1,
  // print nothing on standard output and report on standard error.
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"md5"}, {"guid", "x"}, {"no-such-command"}, {}}) {
    auto r = RunTool(bad);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(r.err.empty());
  }
}

TEST_F(FoundationTool, ConfigListsFieldsInOrderThenTheKindTables) {
  program.Write("AlbumistConfig.INI", "[Manage]\nShopUrl=shop.example\nSCID=7\n");
  auto r = RunTool({"--program-folder", program.Path(), "config"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // rfind with position 0 tests that the output starts with these fields in this order.
  EXPECT_EQ(r.out.rfind("FSoftWareVersion=tsvSingle\nFClientVersion=2\nFClientVersion2=\nFBaseFormColor=15724526\n", 0), 0u);
  // Derived fields: the cart URL is built from ShopUrl, and the work root is the program folder
  // followed by the work path with a %s placeholder.
  EXPECT_NE(r.out.find("\nFCartUrl=http://shop.example/ClientPage/Cart.aspx\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nFSCID=7\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nFWorkRoot=" + program.Path() + "UserData/Work/%s/\n"), std::string::npos);
  const size_t lastField = r.out.find("\nFileSavedCode=UTF-8\n");
  const size_t firstTable = r.out.find("\nGoodTypeIds[tgPhoto]=1\n");
  ASSERT_NE(lastField, std::string::npos);
  ASSERT_NE(firstTable, std::string::npos);
  // Every field line comes before the kind tables; FileSavedCode is the last field and
  // GoodTypeIds[tgPhoto] the first table line.
  EXPECT_LT(lastField, firstTable);
  EXPECT_NE(r.out.find("\nGoodTypeNames[tgAlbum]=照片书\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nGoodTypeEnabled[tgPhoto]=false\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nGoodTypeEnabled[tgPuzzle]=true\n"), std::string::npos);
}

}  // namespace

}  // namespace albumist
