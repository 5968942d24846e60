// Account calls, the remembered-login cipher and its settings file.
#include <gtest/gtest.h>

#include "foundation/codepage.h"
#include "foundation/digest.h"
#include "foundation/inifile.h"
#include "foundation/log.h"
#include "services/accountoperations.h"
#include "services/rememberedlogin.h"
#include "shoppeer.h"
#include "support/tempdir.h"

namespace albumist {
namespace {

// Tests the remembered-login cipher, the e-mail and input checks, the login and sign-up calls, and
// the settings file that keeps a remembered login. The cipher output is hex digits over Base64
// text, with CR LF after every 76 Base64 characters; bad input deciphers to empty text. The calls
// go to a local ShopPeer that serves the registration service. AcceptLogin makes it return a
// ticket only for the expected nonce-salted hash. Failures set a reason text and log one line,
// while a successful login or a refusal logs nothing. kKey is the default key text that
// SaveRememberedLogin uses when no setting overrides it.
const std::string kKey = kDefaultRememberedPasswordKey;

TEST(RememberedCipher, KnownAnswersAndBlockSizes) {
  // Reference values made with a separate AES implementation (key: the first 14 bytes of the
  // key text's UTF-16LE form, zero-filled; GBK bytes zero-padded to whole blocks).
  EXPECT_EQ(EncryptRememberedText("1234567890abcdef", kKey, 128), "6E69667147376D6532514C7348456A3066746D592B513D3D");
  EXPECT_EQ(EncryptRememberedText("  密码晴天 ", kKey, 128), "5A65756578433944754541597A3937314C51566A45513D3D");
  // Whole 16-byte blocks: 16 bytes give 24 Base64 characters, which are 48 hex digits. 17 bytes
  // need two blocks, that is 32 bytes, 44 Base64 characters and 88 hex digits.
  EXPECT_EQ(EncryptRememberedText("1234567890abcdefg", kKey, 128).size(), 88u) << "17 bytes take two blocks";
  EXPECT_EQ(EncryptRememberedText("", kKey, 128), "");
  // Text made only of spaces enciphers to empty text, the same as empty input.
  EXPECT_EQ(EncryptRememberedText("   ", kKey, 128), "");
}

TEST(RememberedCipher, LongTextsBreakTheBase64LinesAndRoundTrip) {
  const std::string text = "我的密码是一段很长的中文文字，用来检验换行和往返。Password-2024!";
  const std::string hex = EncryptRememberedText(text, kKey, 128);
  // 76 Base64 characters, then CR LF, each written as two hex digits.
  EXPECT_EQ(hex.substr(152, 4), "0D0A");
  EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(DecryptRememberedText(hex, kKey, 128), text);
  // Deciphering with a key other than the one used must not give back the text.
  EXPECT_NE(DecryptRememberedText(EncryptRememberedText("晴天", "other key", 128), kKey, 128), "晴天");
  // 192-bit and 256-bit keys must also round-trip.
  for (int bits : {192, 256}) EXPECT_EQ(DecryptRememberedText(EncryptRememberedText(text, kKey, bits), kKey, bits), text);
}

TEST(RememberedCipher, UndecipherableTextsGiveEmptyText) {
  // Cases: empty text, an odd digit count, non-hex letters, hex that is not valid Base64, a
  // truncated cipher text, and plain words. Each must give empty text, not an error.
  for (const char* bad : {"", "ABC", "ZZ", "414243", "6E69667147376D65", "hello world"})
    EXPECT_EQ(DecryptRememberedText(bad, kKey, 128), "") << bad;
}

TEST(EmailAddress, FormRules) {
  struct Case {
    const char* text;
    bool valid;
  };
  // A trailing dot after the domain is accepted, and so is "u@b..", while a domain with no dot or
  // with nothing after its last dot is refused.
  for (const Case& c : {Case{"a@b.c", true}, Case{"user@mail.example.com.", true}, Case{"@b.c", false},
                        Case{"user.example.com", false}, Case{"user@.example.com", false}, Case{"user@example.", false},
                        Case{"user@example", false}, Case{"u@b..", true}, Case{"", false}})
    EXPECT_EQ(IsEmailAddress(c.text), c.valid) << c.text;
}

TEST(AccountInput, LoginAndSignUpRules) {
  test::TempDir folder;
  const TGlobalInfo info(folder.Path());
  // The name is trimmed before the check, so a name of blanks counts as missing.
  EXPECT_EQ(LoginInputProblem(info, " a@b.cn ", "pw"), std::nullopt);
  EXPECT_EQ(LoginInputProblem(info, "   ", "pw"), "请输入用户名和密码!") << "blanks are no name";
  EXPECT_EQ(LoginInputProblem(info, "a@b.cn", ""), "请输入用户名和密码!");
  struct Case {
    const char* mail;
    const char* password;
    const char* confirmation;
    std::optional<std::string> problem;
  };
  // The confirmation must equal the password exactly; one trailing space is a mismatch.
  for (const Case& c : {Case{"a@b.cn", "pw1", "pw1", std::nullopt}, Case{"", "pw1", "pw1", "请输入用户名和密码!"},
                        Case{"a@b.cn", "pw1", "pw2", "确认密码与密码不一致!"},
                        Case{"a@b.cn", "pw1", "pw1 ", "确认密码与密码不一致!"},
                        Case{"a.b.cn", "pw1", "pw1", "邮箱格式错误!"}, Case{" a@b.cn ", "pw1", "pw1", std::nullopt}})
    EXPECT_EQ(SignUpInputProblem(info, c.mail, c.password, c.confirmation), c.problem) << c.mail << "/" << c.confirmation;
}

class AccountCalls : public ::testing::Test {
 protected:
  // GetOnce always answers with the nonce "n0nce". FSCID 9 must reach the registration request as
  // scid.
  AccountCalls() : info(folder.Path()) {
    info.FRegServiceUrl = peer.ServeService(regsvc::kService, "/ClientLoginService/RegService.asmx");
    info.FSCID = 9;
    peer.Answer(regsvc::kService, "GetOnce", std::string("n0nce"));
  }

  // The shop's side of the login: the expected hash over GBK bytes, and a ticket for it.
  void AcceptLogin(const std::string& user, const std::string& password, bool active) {
    // The chain: the MD5 of the password's GBK bytes is appended to the user's GBK bytes and
    // hashed, then the nonce is prefixed and the result hashed again.
    const std::string gbkHash =
        Md5HexOfBytes("n0nce" + Md5HexOfBytes(ToLegacyCodePage(user) + Md5HexOfBytes(ToLegacyCodePage(password))));
    peer.On("AuthUser", [=](const std::string& body) {
      regsvc::AuthUserRequest request;
      std::string error;
      regsvc::ClientUser user;
      user.Active = active;
      user.NickName.Set("小明");
      // The ticket is set only when the sent hash matches. Otherwise the answer still carries the
      // nickname but no ticket, which the client treats as a refusal.
      if (soap::ReadSoapRequest(body, request, error) && request.password == gbkHash) user.SSOTicketValue.Set("TK-1");
      return test::PeerAnswer{200, soap::WriteSoapResponse(regsvc::kNamespace, "AuthUser", user)};
    });
  }

  test::TempDir folder;
  test::ShopPeer peer;
  TGlobalInfo info;
  regsvc::ClientUser user;  // the session's current user
};

TEST_F(AccountCalls, LoginSendsTheHashedPasswordAndKeepsTheTicket) {
  AcceptLogin("张三@example.com", "秘密pw", false);  // Active does not matter
  std::string reason;
  // The name and password carry blanks. The login still gets the ticket, so both are trimmed
  // before hashing.
  ASSERT_TRUE(LoginToShop(info, " 张三@example.com ", "秘密pw ", user, reason)) << reason;
  EXPECT_TRUE(info.FLogined);
  EXPECT_EQ(info.FCookieValue, "TK-1");
  EXPECT_EQ(user.NickName.Value(), "小明");
  EXPECT_EQ(user.UserMail, "张三@example.com");
  // The nonce is fetched before AuthUser is sent.
  EXPECT_EQ(peer.Requests().front().operation, "GetOnce");
  const std::string body = peer.LastRequest("AuthUser").body;
  EXPECT_EQ(body.find("秘密pw"), std::string::npos) << "the password never travels in the clear";
  // A successful login writes no line to the day's log.
  EXPECT_TRUE(test::DayLogLines(folder.Path()).empty());
}

TEST_F(AccountCalls, RefusedOrFailedLoginKeepsTheStateAndGivesTheReason) {
  AcceptLogin("user", "right", true);
  std::string reason;
  // A wrong password gets an answer without a ticket, so the login fails with the refusal message
  // and logs nothing.
  EXPECT_FALSE(LoginToShop(info, "user", "wrong", user, reason));
  EXPECT_EQ(reason, "用户名或密码不正确");
  EXPECT_FALSE(info.FLogined);
  EXPECT_EQ(info.FCookieValue, "");
  EXPECT_EQ(user.SSOTicketValue.Value(), "") << "the refused answer replaces the current user";
  EXPECT_TRUE(test::DayLogLines(folder.Path()).empty());

  // A fault on GetOnce gives the generic connection message and logs exactly one line. That line
  // carries the service's fault text and never the password.
  peer.Fault("GetOnce", "服务维护中");
  EXPECT_FALSE(LoginToShop(info, "user", "right", user, reason));
  EXPECT_EQ(reason, "连接服务器失败！");
  std::vector<std::string> lines = test::DayLogLines(folder.Path());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("] 登录失败，原因：服务维护中"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find("right"), std::string::npos);
}

// The answer comes back on a worker's copy of the configuration; only taking it logs the
// session in, and a refusal still replaces the current user.
TEST_F(AccountCalls, AnAttemptChangesTheSessionOnlyWhenTaken) {
  AcceptLogin("user", "right", true);
  std::optional<regsvc::ClientUser> current;
  // AttemptLogin returns its answer without changing info; TakeLoginAnswer applies it.
  const LoginAnswer refused = AttemptLogin(info, "user", "wrong");
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.errorMsg, "用户名或密码不正确");
  TakeLoginAnswer(refused, info, current);
  ASSERT_TRUE(current.has_value()) << "the refused answer replaces the current user";
  EXPECT_EQ(current->UserMail, "user");
  EXPECT_FALSE(info.FLogined);

  const LoginAnswer accepted = AttemptLogin(info, "user", "right");
  ASSERT_TRUE(accepted.success) << accepted.errorMsg;
  EXPECT_FALSE(info.FLogined) << "the attempt works on its own copy";
  TakeLoginAnswer(accepted, info, current);
  EXPECT_TRUE(info.FLogined);
  EXPECT_EQ(info.FCookieValue, "TK-1");
  EXPECT_EQ(current->NickName.Value(), "小明");

  peer.Fault("GetOnce", "服务维护中");
  // A fault means no user came back, so taking this answer keeps the user and login state from the
  // accepted attempt.
  const LoginAnswer unanswered = AttemptLogin(info, "other", "right");
  EXPECT_EQ(unanswered.errorMsg, "连接服务器失败！");
  TakeLoginAnswer(unanswered, info, current);
  EXPECT_EQ(current->NickName.Value(), "小明") << "a call without an answer leaves the current user";
  EXPECT_TRUE(info.FLogined);
}

TEST_F(AccountCalls, RegistrationSucceedsOnlyOnTheWordSuccess) {
  struct Case {
    std::string answer;
    bool ok;
  };
  // Only the exact lower-case word counts as success; any other answer becomes the reason text.
  for (const Case& c : {Case{"success", true}, Case{"Success", false}, Case{"邮箱已被注册", false}}) {
    peer.Answer(regsvc::kService, "ClientUserReg", c.answer);
    std::string reason = "stale";
    EXPECT_EQ(RegisterShopUser(info, "a@b.cn", "pw", "12345", "昵称", reason), c.ok) << c.answer;
    if (!c.ok) {
      EXPECT_EQ(reason, c.answer);
    }
  }
  regsvc::ClientUserRegRequest sent;
  std::string error;
  ASSERT_TRUE(soap::ReadSoapRequest(peer.LastRequest("ClientUserReg").body, sent, error)) << error;
  EXPECT_EQ(sent.userName, "a@b.cn");
  EXPECT_EQ(sent.QQ, "12345");
  EXPECT_EQ(sent.nickname, "昵称");
  EXPECT_EQ(sent.scid, 9);
  EXPECT_FALSE(info.FLogined) << "signing up does not log in";

  // No server listens on this port, so the call fails to connect and logs one registration-failure
  // line.
  info.FRegServiceUrl = "http://127.0.0.1:" + std::to_string(test::RefusingPort()) + "/RegService.asmx?WSDL";
  std::string reason;
  EXPECT_FALSE(RegisterShopUser(info, "a@b.cn", "pw", "", "", reason));
  EXPECT_EQ(reason, "连接服务器失败！");
  std::vector<std::string> lines = test::DayLogLines(folder.Path());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("] 注册失败，原因："), std::string::npos) << lines[0];
}

TEST(RememberedLoginFile, PasswordIsStoredEncipheredAndOtherSettingsStay) {
  test::TempDir folder;
  TGlobalInfo info(folder.Path());
  // The existing file holds a name that is not under test; it must survive the save.
  folder.Write("Config.INI", "[RunData]\r\nRealUserName=王五\r\nUserName=old\r\n");

  // The name and password are trimmed before storing, and the password is stored only in
  // enciphered form.
  ASSERT_TRUE(SaveRememberedLogin(info, {" 李四 ", " 密码123 ", true, true}));
  IniFile ini;
  ASSERT_TRUE(ini.Load(info.FConfigFilePath));
  EXPECT_EQ(ini.ReadString("RunData", "UserName", ""), "李四");
  EXPECT_EQ(ini.ReadString("RunData", "RealUserName", ""), "王五");
  const std::string stored = ini.ReadString("RunData", "Password", "");
  EXPECT_EQ(stored, EncryptRememberedText("密码123", kKey, 128));
  EXPECT_EQ(folder.Read("Config.INI").find("密码123"), std::string::npos);

  RememberedLogin loaded = LoadRememberedLogin(info);
  EXPECT_EQ(loaded.userName, "李四");
  EXPECT_EQ(loaded.password, "密码123");
  EXPECT_TRUE(loaded.rememberPassword);
  EXPECT_TRUE(loaded.autoLogin);

  // When the password is not remembered, it loads as empty and the other flags keep their values.
  ASSERT_TRUE(SaveRememberedLogin(info, {"李四", "密码123", false, true}));
  loaded = LoadRememberedLogin(info);
  EXPECT_EQ(loaded.password, "");
  EXPECT_FALSE(loaded.rememberPassword);
  EXPECT_TRUE(loaded.autoLogin);
}

TEST(RememberedLoginFile, KeyTextIsASettingAndBadStoredTextsReadAsEmpty) {
  test::TempDir folder;
  // The key text is read from the [Manage] section of AlbumistConfig.INI and replaces the default
  // key for saving and loading.
  folder.Write("AlbumistConfig.INI", "[Manage]\r\nRememberedPasswordKey=another key\r\n");
  TGlobalInfo info(folder.Path());
  EXPECT_EQ(RememberedPasswordKey(info), "another key");
  ASSERT_TRUE(SaveRememberedLogin(info, {"u", "pw", true, false}));
  EXPECT_EQ(LoadRememberedLogin(info).password, "pw");
  IniFile ini;
  ini.Load(info.FConfigFilePath);
  EXPECT_EQ(ini.ReadString("RunData", "Password", ""), EncryptRememberedText("pw", "another key", 128));

  // A stored password that is not hex loads as empty, while the name and the remember flag still
  // load.
  folder.Write("Config.INI", "[RunData]\r\nUserName=u\r\nPassword=not hex\r\nRPassword=1\r\n");
  RememberedLogin loaded = LoadRememberedLogin(info);
  EXPECT_EQ(loaded.userName, "u");
  EXPECT_EQ(loaded.password, "");
  EXPECT_TRUE(loaded.rememberPassword);
  EXPECT_FALSE(loaded.autoLogin);
}

}  // namespace
}  // namespace albumist
