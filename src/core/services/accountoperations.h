#pragma once
// Login and sign-up over the shop's account service: the input rules, the calls, and taking a
// login's answer into the session. The dialogs only show the texts these give.
#include <optional>
#include <string>

#include "foundation/globalinfo.h"
#include "services/accountservicetypes.h"

namespace albumist {

// GetOnce, then AuthUser with MD5Hex(once + MD5Hex(userName + MD5Hex(password))). The answer
// becomes `CurrentUser` (also when refused), its UserMail the user name; the caller keeps it
// for the session. A non-empty ticket logs in: the ticket
// goes to FCookieValue and FLogined is set. Otherwise `errorMsg` is "用户名或密码不正确", or
// "连接服务器失败！" when the call failed (then its message is logged after "登录失败，原因：").
bool LoginToShop(TGlobalInfo& info, const std::string& userName, const std::string& password,
                 regsvc::ClientUser& CurrentUser, std::string& errorMsg);

// What one login attempt brought back. A worker makes it with its own copy of the configuration;
// the main thread takes it into the session with `TakeLoginAnswer`.
struct LoginAnswer {
  bool success = false;
  std::optional<regsvc::ClientUser> user;  // the service's answer, a refused one too
  std::string ticket;
  std::string errorMsg;
};
LoginAnswer AttemptLogin(TGlobalInfo info, const std::string& userName, const std::string& password);

// A refused answer still replaces the current user; a success logs the session in with its
// ticket. A call that got no answer changes nothing.
void TakeLoginAnswer(const LoginAnswer& answer, TGlobalInfo& info, std::optional<regsvc::ClientUser>& currentUser);

// The warning for input that may not go to the shop, or nothing: both boxes must hold text.
std::optional<std::string> LoginInputProblem(const TGlobalInfo& info, const std::string& userName,
                                             const std::string& password);
// Sign-up input: mail and password given, the password confirmed exactly, the mail well formed.
std::optional<std::string> SignUpInputProblem(const TGlobalInfo& info, const std::string& mail,
                                              const std::string& password, const std::string& confirmation);

// ClientUserReg with the configured shop channel. Success exactly when the service answers
// "success"; otherwise `errorMsg` is its answer, or "连接服务器失败！" when the call failed (its
// message is logged after "注册失败，原因：").
bool RegisterShopUser(const TGlobalInfo& info, const std::string& userName, const std::string& password,
                      const std::string& qq, const std::string& nickname, std::string& errorMsg);

// The form the box texts have on the wire: trimmed, limited to what the legacy code page holds.
std::string LegacyCodePageText(const TGlobalInfo& info, const std::string& text);

// An "@" after the first character, and a "." in the domain part that is neither its first
// nor its last character.
bool IsEmailAddress(const std::string& text);

}  // namespace albumist
