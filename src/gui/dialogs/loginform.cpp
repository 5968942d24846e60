/*
 * Login dialog: the constructor builds the fields, loads the remembered login and starts a
 * single-shot 20 ms timer that presses login if "自动登录" is still checked when it fires.
 * ButtonLoginClick checks the input with LoginInputProblem, disables the button, shows the
 * in-progress label and starts a DialogServiceCall. Its worker runs AttemptLogin on a copy of the
 * session info and returns a closure that calls LoginAnswered. LoginAnswered passes the answer to
 * TakeLoginAnswer and then either saves the remembered login, sets the ticket cookie and accepts,
 * or warns and lets the user try again.
 */
#include "gui/dialogs/loginform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/messageports.h"
#include "foundation/textutils.h"
#include "services/accountoperations.h"
#include "services/rememberedlogin.h"
#include "gui/base/editfilters.h"
#include "gui/web/ticketcookie.h"

namespace albumist::gui {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

}  // namespace

TLoginForm::TLoginForm(ClientSession& session, QWidget* parent)
    : TBaseForm(parent), session(session), call(session.app, "login") {
  setObjectName(QStringLiteral("TLoginForm"));
  SetCaption(QString::fromUtf8(kLoginCaption));
  setFixedSize(360, 220);

  EditUserName = new QLineEdit(Panel1());
  EditUserName->setObjectName(QStringLiteral("EditUserName"));
  EditPassword = new QLineEdit(Panel1());
  EditPassword->setObjectName(QStringLiteral("EditPassword"));
  EditPassword->setEchoMode(QLineEdit::Password);
  InstallKeyFilter(EditUserName);
  InstallKeyFilter(EditPassword);
  CheckRememberPassword = new QCheckBox(QStringLiteral("记住密码"), Panel1());
  CheckAutoLogin = new QCheckBox(QStringLiteral("自动登录"), Panel1());
  ButtonLogin = new QPushButton(QStringLiteral("登录"), Panel1());
  ButtonLogin->setObjectName(QStringLiteral("ButtonLogin"));
  ButtonLogin->setAutoDefault(false);
  ButtonLogin->setFixedHeight(30);
  LabelLoging = new QLabel(QStringLiteral("<a href=\"#\">登录中......</a>"), Panel1());
  LabelLoging->setObjectName(QStringLiteral("LabelLoging"));
  // Shown only while a login call runs.
  LabelLoging->hide();
  LabelRegister = new QLabel(QStringLiteral("<a href=\"#\">立即注册</a>"), Panel1());
  LabelRegister->setObjectName(QStringLiteral("LabelRegister"));

  auto* layout = new QVBoxLayout(Panel1());
  layout->setContentsMargins(30, 16, 30, 12);
  layout->setSpacing(10);
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(8);
  grid->addWidget(new QLabel(QStringLiteral("用户名："), Panel1()), 0, 0);
  grid->addWidget(EditUserName, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("密　码："), Panel1()), 1, 0);
  grid->addWidget(EditPassword, 1, 1);
  layout->addLayout(grid);
  auto* checks = new QHBoxLayout();
  checks->addWidget(CheckRememberPassword);
  checks->addWidget(CheckAutoLogin);
  checks->addStretch(1);
  layout->addLayout(checks);
  layout->addWidget(ButtonLogin);
  auto* links = new QHBoxLayout();
  links->addWidget(LabelLoging);
  links->addStretch(1);
  links->addWidget(LabelRegister);
  layout->addLayout(links);
  layout->addStretch(1);

  connect(ButtonLogin, &QPushButton::clicked, this, &TLoginForm::ButtonLoginClick);
  connect(LabelRegister, &QLabel::linkActivated, this, &TLoginForm::LabelRegisterClick);
  connect(LabelLoging, &QLabel::linkActivated, this, &TLoginForm::LabelRegisterClick);

  // Loaded before the timer starts, so the auto-login box already holds its remembered value when
  // the timer fires.
  LoadRememberedLogin();

  TimerAutoLogin.setSingleShot(true);
  TimerAutoLogin.setInterval(kAutoLoginDelayMs);
  connect(&TimerAutoLogin, &QTimer::timeout, this, &TLoginForm::TimerAutoLoginTimer);
  // The timeout is delivered only once an event loop runs, in practice from exec() in
  // ShowLoginDialog.
  TimerAutoLogin.start();
}

void TLoginForm::EnableAutoLogin() { TimerAutoLogin.start(); }

void TLoginForm::LoadRememberedLogin() {
  // A password that does not decipher comes back empty; the rest is used as remembered.
  const RememberedLogin remembered = albumist::LoadRememberedLogin(session.info());
  EditUserName->setText(Q(remembered.userName));
  EditPassword->setText(Q(remembered.password));
  CheckRememberPassword->setChecked(remembered.rememberPassword);
  CheckAutoLogin->setChecked(remembered.autoLogin);
}

void TLoginForm::SaveRememberedLogin() {
  RememberedLogin login;
  login.userName = S(EditUserName->text());
  login.password = S(EditPassword->text());
  login.rememberPassword = CheckRememberPassword->isChecked();
  login.autoLogin = CheckAutoLogin->isChecked();
  if (!albumist::SaveRememberedLogin(session.info(), login))
    WriteLog(session.app.log, "SaveRememberedLogin: " + session.info().FConfigFilePath + " not written");
}

void TLoginForm::TimerAutoLoginTimer() {
  TimerAutoLogin.stop();
  // Reads the box when the timer fires, so the remembered value or a quick click on it decides.
  if (CheckAutoLogin->isChecked()) ButtonLoginClick();
}

void TLoginForm::ButtonLoginClick() {
  // A second click, Return or the timer during a running call is ignored.
  if (call.Running()) return;
  const std::string userName = S(EditUserName->text());
  const std::string password = S(EditPassword->text());
  // On a problem no call starts and the button stays enabled.
  if (auto problem = LoginInputProblem(session.info(), userName, password)) {
    ShowWarning(session.app.ports, *problem);
    return;
  }
  ButtonLogin->setEnabled(false);
  LabelLoging->show();
  // The worker logs in with its own copy of the configuration; the session takes the answer on
  // the main thread.
  call.Start([this, info = session.info(), userName, password]() -> std::function<void()> {
    LoginAnswer answer = AttemptLogin(info, userName, password);
    return [this, answer = std::move(answer)] { LoginAnswered(answer); };
  });
}

void TLoginForm::LoginAnswered(const LoginAnswer& answer) {
  // Applied for success and failure alike, before the button and label are reset.
  TakeLoginAnswer(answer, session.info(), session.CurrentUser);
  ButtonLogin->setEnabled(true);
  LabelLoging->hide();
  if (answer.success) {
    // Saved only after a success, so a failed attempt does not overwrite the remembered login.
    SaveRememberedLogin();
    SetTicketCookie(session.info());
    accept();
    return;
  }
  ShowWarning(session.app.ports, "登录失败，原因：" + answer.errorMsg);
}

void TLoginForm::LabelRegisterClick() { ShowRegisterDialog(session, this); }

void TLoginForm::keyPressEvent(QKeyEvent* event) {
  // Both the main Return key and keypad Enter start a login; other keys go to the base form.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    ButtonLoginClick();
    return;
  }
  TBaseForm::keyPressEvent(event);
}

bool ShowLoginDialog(ClientSession& session, QWidget* parent, bool autoLogin) {
  TLoginForm form(session, parent);
  // The constructor has already armed the timer; this call only restarts it.
  if (autoLogin) form.EnableAutoLogin();
  return form.exec() == QDialog::Accepted;
}

}  // namespace albumist::gui
