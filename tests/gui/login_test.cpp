// The login and sign-up dialogs against the demo shop's account service: the calls run while
// the dialog keeps painting, the login state and the remembered login follow the answer, and
// every refusal is told with its own text.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <regex>

#include "foundation/fileutils.h"
#include "guiworld.h"
#include "uidriver.h"
#include "gui/dialogs/loginform.h"
#include "gui/dialogs/registerform.h"
#include "services/rememberedlogin.h"
#include "support/refusingport.h"

namespace albumist {
namespace {

using test::kDemoPassword;
using test::kDemoUser;

// Fixture for the login and sign-up dialogs, built on GuiWorld; it adds a wait for a dialog's
// pending service call and a raw read of the config file.
class Login : public test::GuiWorld {
 protected:
  // Waits until the dialog's service call has been answered.
  template <class Form>
  void WaitForAnswer(Form& form) {
    // A fatal assertion inside a helper returns only from the helper, so after a timeout the
    // calling test goes on and its later checks report the state they find.
    ASSERT_TRUE(WaitFor([&] { return !form.IsLoging(); }, 20000));
  }

  // Returns the config file's bytes as they are on disk, so tests can search them for secrets or
  // rewrite one line.
  std::string ConfigIni() const {
    std::string text;
    ReadFileBytes(app->config.FConfigFilePath, text);
    return text;
  }
};

// Covers a full successful login: the state while the call is pending, then the session, the
// config and the stored remembered login.
TEST_F(Login, TheDemoAccountLogsInWhileTheDialogStaysResponsive) {
  gui::TLoginForm form(*session);
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("用户登录"));
  form.show();
  // The name is padded with blanks, yet the current user's mail must equal kDemoUser exactly, so
  // the form trims the name before sending it.
  form.EditUserName->setText(QString::fromUtf8(" ") + kDemoUser + " ");
  form.EditPassword->setText(kDemoPassword);
  form.CheckRememberPassword->setChecked(true);
  form.ButtonLogin->click();
  // The call runs on a worker: the button waits disabled under its prompt.
  EXPECT_TRUE(form.IsLoging());
  EXPECT_FALSE(form.ButtonLogin->isEnabled());
  EXPECT_TRUE(form.LabelLoging->isVisible());
  EXPECT_EQ(form.LabelLoging->text().contains(QString::fromUtf8("登录中......")), true);
  WaitForAnswer(form);

  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  // After a success the config's login flag is set and its cookie equals the ticket held by the
  // current user.
  EXPECT_TRUE(app->config.FLogined);
  ASSERT_TRUE(session->CurrentUser);
  EXPECT_EQ(session->CurrentUser->UserMail, kDemoUser);
  EXPECT_FALSE(app->config.FCookieValue.empty());
  EXPECT_EQ(session->CurrentUser->SSOTicketValue.Value(), app->config.FCookieValue);

  // Only the remember-password box was checked, so the stored entry has the password but automatic
  // login is off.
  const RememberedLogin remembered = LoadRememberedLogin(app->config);
  EXPECT_EQ(remembered.userName, kDemoUser);
  EXPECT_EQ(remembered.password, kDemoPassword);
  EXPECT_TRUE(remembered.rememberPassword);
  EXPECT_FALSE(remembered.autoLogin);
  // The ticket stays in memory, the password is kept enciphered only.
  const std::string ini = ConfigIni();
  // Neither the ticket nor the plain password may appear anywhere in the file's text.
  EXPECT_EQ(ini.find(app->config.FCookieValue), std::string::npos);
  EXPECT_EQ(ini.find(kDemoPassword), std::string::npos);
}

TEST_F(Login, RefusalsAreToldAndChangeNeitherLoginStateNorRememberedLogin) {
  struct Case {
    std::string user, password;
    bool unreachable;
    std::string warning;
    bool userReplaced;  // a refused answer still becomes the current user
  };
  // Cases: an empty user, a password of blanks only (so blank-only counts as empty), a wrong
  // password refused by the service, and a service address that cannot be reached.
  const Case cases[] = {
      {"", kDemoPassword, false, "请输入用户名和密码!", false},
      {kDemoUser, "   ", false, "请输入用户名和密码!", false},
      {kDemoUser, "wrong-password", false, "登录失败，原因：用户名或密码不正确", true},
      {kDemoUser, kDemoPassword, true, "登录失败，原因：连接服务器失败！", false},
  };
  // Kept so the real address can be restored after the unreachable case overrides it.
  const std::string serviceUrl = app->config.FRegServiceUrl;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning + " for '" + c.user + "'/'" + c.password + "'");
    warnings.clear();
    // Cleared for each case, so the has_value check below reflects only this attempt.
    session->CurrentUser.reset();
    app->config.FRegServiceUrl =
        c.unreachable ? "http://" + test::RefusingHost() + "/ClientLoginService/RegService.asmx?WSDL" : serviceUrl;
    gui::TLoginForm form(*session);
    form.show();
    form.EditUserName->setText(QString::fromStdString(c.user));
    form.EditPassword->setText(QString::fromStdString(c.password));
    form.ButtonLogin->click();
    WaitForAnswer(form);
    // Exactly one warning, with the case's text, and no others.
    EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The dialog stays open with what was typed, ready for another try.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.ButtonLogin->isEnabled());
    EXPECT_FALSE(form.LabelLoging->isVisible());
    // The password box keeps the text as typed, including the three blanks.
    EXPECT_EQ(form.EditPassword->text().toStdString(), c.password);
    EXPECT_FALSE(app->config.FLogined);
    EXPECT_TRUE(app->config.FCookieValue.empty());
    // Only the wrong-password case leaves a current user, and that user's ticket is empty.
    EXPECT_EQ(session->CurrentUser.has_value(), c.userReplaced);
    if (c.userReplaced) {
      EXPECT_TRUE(session->CurrentUser->SSOTicketValue.Value().empty());
    }
    // Nothing was remembered, so no config file has been written.
    EXPECT_FALSE(FileExists(app->config.FConfigFilePath));
  }
  app->config.FRegServiceUrl = serviceUrl;
}

TEST_F(Login, ARememberedAutomaticLoginHappensOnOpeningOrTellsWhatIsMissing) {
  struct Case {
    bool rememberPassword;
    bool loggedIn;
    std::vector<std::string> warnings;
  };
  // With the password remembered the dialog logs in by itself with no warnings; without it the
  // password box is empty, so the form refuses with the blank-field warning.
  for (const Case& c : {Case{true, true, {}}, Case{false, false, {"请输入用户名和密码!"}}}) {
    SCOPED_TRACE(c.rememberPassword ? "password remembered" : "password not remembered");
    warnings.clear();
    app->config.FLogined = false;
    RememberedLogin remembered{kDemoUser, kDemoPassword, c.rememberPassword, true};
    ASSERT_TRUE(SaveRememberedLogin(app->config, remembered));
    // The second predicate is the stop condition handed to the runner, so a case that only warns
    // does not leave the modal dialog waiting.
    const bool result = test::RunModalUntil([&] { return gui::ShowLoginDialog(*session, nullptr, true); },
                                 [&] { return !warnings.empty(); });
    EXPECT_EQ(result, c.loggedIn);
    EXPECT_EQ(app->config.FLogined, c.loggedIn);
    EXPECT_EQ(warnings, c.warnings);
  }
}

TEST_F(Login, APasswordThatDoesNotDecipherLeavesAnEmptyBoxAndTheRestWorks) {
  ASSERT_TRUE(SaveRememberedLogin(app->config, RememberedLogin{kDemoUser, kDemoPassword, true, false}));
  const std::string ini = ConfigIni();
  // The multiline flag lets ^ match at the start of any line, so the whole Password= line is
  // found.
  const std::regex password("^Password=[^\r\n]*", std::regex::ECMAScript | std::regex::multiline);
  ASSERT_TRUE(std::regex_search(ini, password));
  // The stored password is replaced with text that does not decipher, while the name and the
  // remember flag stay as saved.
  dir.Write("client/Config.INI", std::regex_replace(ini, password, "Password=ZZ-not-a-cipher"));

  gui::TLoginForm form(*session);
  form.show();
  EXPECT_EQ(form.EditUserName->text().toStdString(), kDemoUser);
  // A failed decipher empties only the password box; the name and the remember box are still
  // loaded.
  EXPECT_TRUE(form.EditPassword->text().isEmpty());
  EXPECT_TRUE(form.CheckRememberPassword->isChecked());
  form.EditPassword->setText(kDemoPassword);
  form.ButtonLogin->click();
  WaitForAnswer(form);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The new login, with the box still checked, overwrites the bad entry, so it deciphers again.
  EXPECT_EQ(LoadRememberedLogin(app->config).password, kDemoPassword);
}

TEST_F(Login, TheKeyFilterDropsQuotesAndBracketsAndEnterLogsIn) {
  gui::TLoginForm form(*session);
  form.show();
  // The quote and both brackets are filtered out as they are typed: "de'mo[x]" becomes "demox".
  QTest::keyClicks(form.EditUserName, "de'mo[x]");
  EXPECT_EQ(form.EditUserName->text(), QStringLiteral("demox"));
  // Return in the password box starts a login, and the empty password gives the blank-field
  // warning.
  QTest::keyClick(form.EditPassword, Qt::Key_Return);
  EXPECT_EQ(warnings, std::vector<std::string>{"请输入用户名和密码!"});
}

TEST_F(Login, SignUpChecksItsBoxesBeforeCallingTheShop) {
  struct Case {
    std::string mail, password, confirm, warning;
  };
  const Case cases[] = {
      {"", "secret1", "secret1", "请输入用户名和密码!"},
      {"someone@example.com", " ", " ", "请输入用户名和密码!"},
      {"someone@example.com", "secret1", "secret2", "确认密码与密码不一致!"},
      // Compared as typed: blanks count.
      {"someone@example.com", "secret1", "secret1 ", "确认密码与密码不一致!"},
      {"@example.com", "secret1", "secret1", "邮箱格式错误!"},
      {"someone", "secret1", "secret1", "邮箱格式错误!"},
      {"someone@.com", "secret1", "secret1", "邮箱格式错误!"},
      {"someone@example.", "secret1", "secret1", "邮箱格式错误!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mail + " / '" + c.password + "' / '" + c.confirm + "'");
    warnings.clear();
    gui::TRegForm form(*session);
    form.show();
    form.EditMail->setText(QString::fromStdString(c.mail));
    form.EditPassword->setText(QString::fromStdString(c.password));
    form.EditConfirm->setText(QString::fromStdString(c.confirm));
    form.ButtonRegister->click();
    // Checked right after the click: each bad input is caught before any service call starts.
    EXPECT_FALSE(form.IsLoging());
    EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
    EXPECT_TRUE(form.isVisible());
  }
}

TEST_F(Login, TheMailBoxTakesOnlyLettersDigitsDotAndAt) {
  gui::TRegForm form(*session);
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("用户注册"));
  form.show();
  // The underscore, hyphen, plus, blank and quote are dropped, while upper-case letters are kept.
  QTest::keyClicks(form.EditMail, "a_b-c+d @x.COM'");
  EXPECT_EQ(form.EditMail->text(), QStringLiteral("abcd@x.COM"));
  test::TypeText(form.EditNickName, QString::fromUtf8("昵_称'"));
  // The nickname box drops only the quote and keeps CJK characters and the underscore.
  EXPECT_EQ(form.EditNickName->text(), QString::fromUtf8("昵_称"));
}

TEST_F(Login, ANewAccountSignsUpLogsInAndCannotSignUpTwice) {
  // Shared by both sign-ups: the mail address is fixed, so the second attempt hits an account that
  // already exists.
  auto signUp = [&](gui::TRegForm& form) {
    form.show();
    form.EditMail->setText(QStringLiteral("new.customer@example.com"));
    form.EditPassword->setText(QStringLiteral("pass5678"));
    form.EditConfirm->setText(QStringLiteral("pass5678"));
    form.EditQQ->setText(QStringLiteral("12345"));
    form.EditNickName->setText(QString::fromUtf8("新顾客"));
    form.ButtonRegister->click();
    // The button is disabled and the progress label shown at once, and both are restored once the
    // answer arrives.
    EXPECT_FALSE(form.ButtonRegister->isEnabled());
    EXPECT_TRUE(form.LabelRegistering->isVisible());
    WaitForAnswer(form);
    EXPECT_TRUE(form.ButtonRegister->isEnabled());
    EXPECT_FALSE(form.LabelRegistering->isVisible());
  };
  {
    gui::TRegForm form(*session);
    signUp(form);
    EXPECT_EQ(infos, std::vector<std::string>{"注册成功"});
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Signing up does not log in.
    EXPECT_FALSE(app->config.FLogined);
  }
  {
    gui::TLoginForm form(*session);
    form.show();
    form.EditUserName->setText(QStringLiteral("new.customer@example.com"));
    form.EditPassword->setText(QStringLiteral("pass5678"));
    form.ButtonLogin->click();
    WaitForAnswer(form);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_TRUE(session->CurrentUser);
    // The nickname given at sign-up comes back on the user the login returns.
    EXPECT_EQ(session->CurrentUser->NickName.Value(), "新顾客");
  }
  {
    gui::TRegForm form(*session);
    signUp(form);
    // The refusal text after the prefix comes from the service, so only the prefix and a non-empty
    // reason are checked.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("注册失败，原因：")) << warnings[0];
    EXPECT_GT(warnings[0].size(), std::string("注册失败，原因：").size());
    EXPECT_NE(form.result(), QDialog::Accepted);
  }
}

}  // namespace
}  // namespace albumist
