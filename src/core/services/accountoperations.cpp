#include "services/accountoperations.h"

#include <exception>

#include "app/codepage.h"
#include "app/digest.h"
#include "app/log.h"
#include "app/textutils.h"
#include "services/serviceclients.h"

namespace albumist {

namespace {

constexpr const char* kConnectionFailed = "连接服务器失败！";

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
  return FromLegacyCodePage(ToLegacyCodePage(Trim(text), info.FLegacyCodePage), info.FLegacyCodePage);
}

bool LoginToShop(TGlobalInfo& info, const std::string& userName, const std::string& password,
                 regsvc::ClientUser& CurrentUser, std::string& reason) {
  const std::string name = LegacyCodePageText(info, userName);
  const std::string secret = LegacyCodePageText(info, password);
  const std::string& codePage = info.FLegacyCodePage;
  std::string cause;
  regsvc::ClientUser answer;
  bool answered = CallGuarded(cause, [&] {
    auto client = CreateAccountServiceClient(true, info.FRegServiceUrl);
    std::string once;
    if (!client->GetOnce(once, cause)) return false;
    return client->AuthUser(name, MD5Hex(once + MD5Hex(name + MD5Hex(secret, codePage), codePage), codePage), answer, cause);
  });
  if (!answered) {
    reason = kConnectionFailed;
    WriteLog(DayLog(info.ProgramFolder()), "登录失败，原因：" + cause);
    return false;
  }
  answer.UserMail = name;
  CurrentUser = answer;
  if (answer.SSOTicketValue.Value().empty()) {
    reason = "用户名或密码不正确";
    return false;
  }
  info.FCookieValue = answer.SSOTicketValue.Value();
  info.FLogined = true;
  return true;
}

bool RegisterShopUser(const TGlobalInfo& info, const std::string& userName, const std::string& password,
                      const std::string& qq, const std::string& nickname, std::string& reason) {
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
    reason = kConnectionFailed;
    WriteLog(DayLog(info.ProgramFolder()), "注册失败，原因：" + cause);
    return false;
  }
  if (answer == "success") return true;
  reason = answer;
  return false;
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
