#pragma once
// The login and sign-up dialogs. Both are modal and made for one use.
#include "gui/app/clientsession.h"

class QWidget;

namespace albumist::gui {

// The login dialog ("用户登录"); with `autoLogin` it logs in at once when "自动登录" is
// remembered. True when it closed after a successful login (ticket, cookie, CurrentUser set).
bool ShowLoginDialog(ClientSession& session, QWidget* parent, bool autoLogin);
// The sign-up dialog ("用户注册"). True when it closed after a successful sign-up.
bool ShowRegisterDialog(ClientSession& session, QWidget* parent);

}  // namespace albumist::gui
