/*
 * Builds the sign-up dialog's five edits, its register button and a hidden "registering" link,
 * then sends the sign-up through a DialogServiceCall. The input is checked first by
 * SignUpInputProblem, and any problem is shown as a warning with nothing sent. The call's job
 * returns a closure that hands the outcome to RegisterAnswered, which restores the button and
 * either accepts the dialog or reports the reason. While the call runs, clicks and Enter on the
 * dialog do nothing.
 */
#include "gui/dialogs/registerform.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/messageports.h"
#include "services/accountoperations.h"
#include "gui/base/editfilters.h"

namespace albumist::gui {
namespace {

std::string S(const QString& text) { return text.toStdString(); }

}  // namespace

// Plain ASCII only: '+', '-', '_' or any non-Latin letter gives false, so the e-mail box takes no
// other character from the keyboard.
bool IsEmailBoxCharacter(char32_t key) {
  return key == U'.' || key == U'@' || (key >= U'0' && key <= U'9') || (key >= U'A' && key <= U'Z') ||
         (key >= U'a' && key <= U'z');
}

TRegForm::TRegForm(ClientSession& session, QWidget* parent)
    : TBaseForm(parent), session(session), call(session.app, "register") {
  setObjectName(QStringLiteral("TRegForm"));
  SetCaption(QString::fromUtf8(kRegisterCaption));
  setFixedSize(380, 265);

  auto makeEdit = [this](const char* name) {
    auto* edit = new QLineEdit(Panel1());
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
  };
  EditMail = makeEdit("EditMail");
  EditPassword = makeEdit("EditPassword");
  EditPassword->setEchoMode(QLineEdit::Password);
  EditConfirm = makeEdit("EditConfirm");
  EditConfirm->setEchoMode(QLineEdit::Password);
  EditQQ = makeEdit("EditQQ");
  EditNickName = makeEdit("EditNickName");
  InstallKeyFilter(EditMail, IsEmailBoxCharacter);
  // Pasted text keeps to the same characters as typed text.
  EditMail->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z.@]*")), EditMail));
  // The other four edits get the key filter with no character rule.
  for (QLineEdit* edit : {EditPassword, EditConfirm, EditQQ, EditNickName}) InstallKeyFilter(edit);

  ButtonRegister = new QPushButton(QStringLiteral("注册"), Panel1());
  ButtonRegister->setObjectName(QStringLiteral("ButtonRegister"));
  // Enter is handled by keyPressEvent alone, so the button is not made the dialog's default when
  // it has focus.
  ButtonRegister->setAutoDefault(false);
  ButtonRegister->setFixedHeight(30);
  // Written as a link so that clicking it fires linkActivated and opens the sign-up page while the
  // request waits.
  LabelRegistering = new QLabel(QStringLiteral("<a href=\"#\">注册中......</a>"), Panel1());
  LabelRegistering->setObjectName(QStringLiteral("LabelRegistering"));
  LabelRegistering->hide();

  auto* layout = new QVBoxLayout(Panel1());
  layout->setContentsMargins(30, 16, 30, 12);
  auto* form = new QFormLayout();
  form->setLabelAlignment(Qt::AlignRight);
  form->addRow(QStringLiteral("邮箱："), EditMail);
  form->addRow(QStringLiteral("密码："), EditPassword);
  form->addRow(QStringLiteral("确认密码："), EditConfirm);
  form->addRow(QStringLiteral("QQ号码："), EditQQ);
  form->addRow(QStringLiteral("昵称："), EditNickName);
  layout->addLayout(form);
  layout->addSpacing(6);
  layout->addWidget(ButtonRegister);
  layout->addWidget(LabelRegistering);
  layout->addStretch(1);

  connect(ButtonRegister, &QPushButton::clicked, this, &TRegForm::ButtonRegisterClick);
  connect(LabelRegistering, &QLabel::linkActivated, this, &TRegForm::LabelRegisteringClick);
}

void TRegForm::ButtonRegisterClick() {
  // A sign-up already in flight makes a second click or Enter a no-op, so only one request is ever
  // pending.
  if (call.Running()) return;
  const TGlobalInfo& info = session.info();
  const std::string mail = S(EditMail->text());
  const std::string password = S(EditPassword->text());
  // Checked before the button is disabled, so a rejected input leaves the dialog as it was.
  if (auto problem = SignUpInputProblem(info, mail, password, S(EditConfirm->text()))) {
    ShowWarning(session.app.ports, *problem);
    return;
  }
  ButtonRegister->setEnabled(false);
  LabelRegistering->show();
  const std::string qq = S(EditQQ->text());
  const std::string nickname = S(EditNickName->text());
  // The job captures copies of the settings and the texts, not the widgets; only the returned
  // closure touches the dialog again.
  call.Start([this, info = info, mail, password, qq, nickname]() -> std::function<void()> {
    std::string errorMsg;
    const bool success = RegisterShopUser(info, mail, password, qq, nickname, errorMsg);
    return [this, success, errorMsg] { RegisterAnswered(success, errorMsg); };
  });
}

// Both outcomes re-enable the button and hide the link; only success accepts, which is what makes
// ShowRegisterDialog return true.
void TRegForm::RegisterAnswered(bool success, const std::string& errorMsg) {
  ButtonRegister->setEnabled(true);
  LabelRegistering->hide();
  if (success) {
    ShowInfo(session.app.ports, "注册成功");
    accept();
    return;
  }
  // On failure the dialog stays open with the service's reason appended, so the user can correct
  // and resend.
  ShowWarning(session.app.ports, "注册失败，原因：" + errorMsg);
}

void TRegForm::LabelRegisteringClick() {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(session.info().FRegUrl)));
}

void TRegForm::keyPressEvent(QKeyEvent* event) {
  // Both the main Return key and the keypad Enter start the sign-up; every other key goes to the
  // base form.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    ButtonRegisterClick();
    return;
  }
  TBaseForm::keyPressEvent(event);
}

bool ShowRegisterDialog(ClientSession& session, QWidget* parent) {
  TRegForm form(session, parent);
  return form.exec() == QDialog::Accepted;
}

}  // namespace albumist::gui
