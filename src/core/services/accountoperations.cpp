/*
 * Carries out login and sign-up against the shop's account service, and checks the input for both.
 * Each box text is first put into its legacy code-page form, so the checks, hashes and requests
 * all see the same text. A failed or throwing call gives the connection-failed message and a line
 * in the day log. AttemptLogin works on a copy of the configuration, and TakeLoginAnswer later
 * applies its result to the session.
 */
#include "services/accountoperations.h"

#include <exception>

#include "foundation/codepage.h"
#include "foundation/digest.h"
#include "foundation/log.h"
#include "foundation/textutils.h"
#include "services/serviceclients.h"

namespace albumist {

namespace {

constexpr const char* kConnectionFailed = "连接服务器失败！";

// Returns the call's own result. Any exception becomes false, with its message, or "unknown
// error", stored in cause, and callers treat both kinds of false alike.
template <class Call>
bool CallGuarded(std::string& cause, Call&& call) {
  try {
    return call();
  } catch (const std::exception& e) {
    cause = e.what();
  } catch (...) {
    cause = "unknown error";
  }
  return false;
}

}  // namespace

// The text as the legacy platform would have sent it: what the code page cannot hold becomes '?'.
std::string LegacyCodePageText(const TGlobalInfo& info, const std::string& text) {
  // Trimming comes first, so a box holding only white space yields an empty text.
  return FromLegacyCodePage(ToLegacyCodePage(Trim(text), info.FLegacyCodePage), info.FLegacyCodePage);
}

bool LoginToShop(TGlobalInfo& info, const std::string& userName, const std::string& password,
                 regsvc::ClientUser& CurrentUser, std::string& errorMsg) {
  const std::string name = LegacyCodePageText(info, userName);
  const std::string secret = LegacyCodePageText(info, password);
  const std::string& codePage = info.FLegacyCodePage;
  std::string cause;
  regsvc::ClientUser answer;
  bool answered = CallGuarded(cause, [&] {
    auto client = CreateAccountServiceClient(true, info.FRegServiceUrl);
    std::string once;
    // GetOnce has to come first because its value is hashed into the password that AuthUser sends
    // on the same client. The secret is hashed alone, then with the name, then with the once
    // value.
    if (!client->GetOnce(once, cause)) return false;
    return client->AuthUser(name, MD5Hex(once + MD5Hex(name + MD5Hex(secret, codePage), codePage), codePage), answer, cause);
  });
  if (!answered) {
    errorMsg = kConnectionFailed;
    WriteLog(DayLog(info.Folders().state), "登录失败，原因：" + cause);
    return false;
  }
  // The mail is set before the ticket check, so a refused answer also carries the name.
  // AttemptLogin relies on this to tell an answer from a failed call.
  answer.UserMail = name;
  CurrentUser = answer;
  if (answer.SSOTicketValue.Value().empty()) {
    errorMsg = "用户名或密码不正确";
    return false;
  }
  info.FCookieValue = answer.SSOTicketValue.Value();
  info.FLogined = true;
  return true;
}

bool RegisterShopUser(const TGlobalInfo& info, const std::string& userName, const std::string& password,
                      const std::string& qq, const std::string& nickname, std::string& errorMsg) {
  std::string cause;
  std::string answer;
  bool answered = CallGuarded(cause, [&] {
    regsvc::ClientUserRegRequest request;
    request.userName = LegacyCodePageText(info, userName);
    request.password = LegacyCodePageText(info, password);
    request.QQ = LegacyCodePageText(info, qq);
    request.nickname = LegacyCodePageText(info, nickname);
    request.scid = info.FSCID;
    return CreateAccountServiceClient(true, info.FRegServiceUrl)->ClientUserReg(request, answer, cause);
  });
  if (!answered) {
    errorMsg = kConnectionFailed;
    WriteLog(DayLog(info.Folders().state), "注册失败，原因：" + cause);
    return false;
  }
  if (answer == "success") return true;
  errorMsg = answer;
  return false;
}

// Because info is a copy, the ticket that LoginToShop stores lands only in that copy and is read
// back from it. On failure the ticket holds the copy's old value, which TakeLoginAnswer ignores.
LoginAnswer AttemptLogin(TGlobalInfo info, const std::string& userName, const std::string& password) {
  LoginAnswer answer;
  regsvc::ClientUser user;
  answer.success = LoginToShop(info, userName, password, user, answer.errorMsg);
  // An answer of the service (a refusal too) comes back with the user name as its mail.
  if (!user.UserMail.empty()) answer.user = std::move(user);
  answer.ticket = info.FCookieValue;
  return answer;
}

void TakeLoginAnswer(const LoginAnswer& answer, TGlobalInfo& info, std::optional<regsvc::ClientUser>& currentUser) {
  // This runs before the success check, so a refusal still replaces the current user. A failed
  // call brings no user, so the old one stays.
  if (answer.user) currentUser = answer.user;
  if (!answer.success) return;
  info.FCookieValue = answer.ticket;
  info.FLogined = true;
}

std::optional<std::string> LoginInputProblem(const TGlobalInfo& info, const std::string& userName,
                                             const std::string& password) {
  if (LegacyCodePageText(info, userName).empty() || LegacyCodePageText(info, password).empty())
    return "请输入用户名和密码!";
  return std::nullopt;
}

std::optional<std::string> SignUpInputProblem(const TGlobalInfo& info, const std::string& mail,
                                              const std::string& password, const std::string& confirmation) {
  if (auto problem = LoginInputProblem(info, mail, password)) return problem;
  if (password != confirmation) return "确认密码与密码不一致!";
  if (!IsEmailAddress(LegacyCodePageText(info, mail))) return "邮箱格式错误!";
  return std::nullopt;
}

bool IsEmailAddress(const std::string& text) {
  const size_t at = text.find('@');
  if (at == std::string::npos || at < 1) return false;  // "@" must stand at position 2 or later
  const std::string domain = text.substr(at + 1);
  const size_t dot = domain.find('.');
  if (dot == std::string::npos || dot < 1) return false;
  return dot + 1 < domain.size();
}

}  // namespace albumist
