#pragma once
// The sign-up dialog ("用户注册"): e-mail address, password twice, QQ number and nickname, sent
// to the shop's account service. Modal and made for one use; it does not log the user in.
#include "gui/base/baseform.h"
#include "gui/base/clientsession.h"
#include "gui/base/dialogservicecall.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace albumist::gui {

inline constexpr const char* kRegisterCaption = "用户注册";

// The characters an e-mail box takes: digits, Latin letters, "." and "@".
bool IsEmailBoxCharacter(char32_t key);

class TRegForm : public TBaseForm {
  Q_OBJECT
 public:
  explicit TRegForm(ClientSession& session, QWidget* parent = nullptr);

  bool IsLoging() const { return call.Running(); }

  QLineEdit* EditMail = nullptr;
  QLineEdit* EditPassword = nullptr;
  QLineEdit* EditConfirm = nullptr;
  QLineEdit* EditQQ = nullptr;
  QLineEdit* EditNickName = nullptr;
  QPushButton* ButtonRegister = nullptr;
  QLabel* LabelRegistering = nullptr;

 public Q_SLOTS:
  void ButtonRegisterClick();
  // Opens the shop's sign-up page in the user's browser.
  void LabelRegisteringClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void RegisterAnswered(bool success, const std::string& errorMsg);

  ClientSession& session;
  DialogServiceCall call;
};

// The sign-up dialog. True when it closed after a successful sign-up.
bool ShowRegisterDialog(ClientSession& session, QWidget* parent);

}  // namespace albumist::gui
