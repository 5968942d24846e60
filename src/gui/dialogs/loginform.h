#pragma once
// The login dialog ("用户登录"): user name and password, the remembered login, automatic login,
// and the link to the sign-up dialog. Modal and made for one use.
#include <QTimer>

#include "services/accountoperations.h"

#include "gui/base/baseform.h"
#include "gui/base/clientsession.h"
#include "gui/base/dialogservicecall.h"
#include "gui/dialogs/registerform.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace albumist::gui {

inline constexpr const char* kLoginCaption = "用户登录";
inline constexpr int kAutoLoginDelayMs = 20;

class TLoginForm : public TBaseForm {
  Q_OBJECT
 public:
  explicit TLoginForm(ClientSession& session, QWidget* parent = nullptr);

  // Arms the automatic login again (it is armed from creation).
  void EnableAutoLogin();
  // True while the login call runs.
  bool IsLoging() const { return call.Running(); }

  QLineEdit* EditUserName = nullptr;
  QLineEdit* EditPassword = nullptr;
  QCheckBox* CheckRememberPassword = nullptr;
  QCheckBox* CheckAutoLogin = nullptr;
  QPushButton* ButtonLogin = nullptr;
  QLabel* LabelLoging = nullptr;
  QLabel* LabelRegister = nullptr;

 public Q_SLOTS:
  void ButtonLoginClick();
  void LabelRegisterClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void LoadRememberedLogin();
  void SaveRememberedLogin();
  void TimerAutoLoginTimer();
  void LoginAnswered(const LoginAnswer& answer);

  ClientSession& session;
  QTimer TimerAutoLogin;
  DialogServiceCall call;
};

// The login dialog; with `autoLogin` it logs in at once when "自动登录" is remembered. True when
// it closed after a successful login (ticket, cookie, CurrentUser set).
bool ShowLoginDialog(ClientSession& session, QWidget* parent, bool autoLogin);

}  // namespace albumist::gui
