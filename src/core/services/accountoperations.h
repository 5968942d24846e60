#pragma once
// Login and sign-up over the shop's account service.
// The dialogs check their input and show the texts; these routines make the calls.
#include <string>

#include "app/globalinfo.h"
#include "services/accountservicetypes.h"

namespace albumist {

// GetOnce, then AuthUser with MD5Hex(once + MD5Hex(userName + MD5Hex(password))). The answer
// becomes `CurrentUser` (also when refused), its UserMail the user name; the caller keeps it
// for the session. A non-empty ticket logs in: the ticket
// goes to FCookieValue and FLogined is set. Otherwise `reason` is "用户名或密码不正确", or
// "连接服务器失败！" when the call failed (then its message is logged after "登录失败，原因：").
bool LoginToShop(TGlobalInfo& info, const std::string& userName, const std::string& password,
                 regsvc::ClientUser& CurrentUser, std::string& reason);

// ClientUserReg with the configured shop channel. Success exactly when the service answers
// "success"; otherwise `reason` is its answer, or "连接服务器失败！" when the call failed (its
// message is logged after "注册失败，原因：").
bool RegisterShopUser(const TGlobalInfo& info, const std::string& userName, const std::string& password,
                      const std::string& qq, const std::string& nickname, std::string& reason);

// The form the box texts have on the wire: trimmed, limited to what the legacy code page holds.
std::string LegacyCodePageText(const TGlobalInfo& info, const std::string& text);

// An "@" after the first character, and a "." in the domain part that is neither its first
// nor its last character.
bool IsEmailAddress(const std::string& text);

}  // namespace albumist
