#include "accounts.h"

#include "app/digest.h"
#include "app/textutils.h"

namespace shopd {

std::string PasswordHash(const std::string& userName, const std::string& password) {
  return MD5Hex(userName + MD5Hex(password));
}

bool IsEmailAddress(const std::string& text) {
  auto at = text.find('@');
  if (at == std::string::npos || at < 1) return false;
  const std::string domain = text.substr(at + 1);
  auto dot = domain.find('.');
  if (dot == std::string::npos || dot < 1 || dot + 1 >= domain.size()) return false;
  return text.find_first_of(" \t\r\n") == std::string::npos && domain.find('@') == std::string::npos;
}

std::string RegisterShopUser(ShopStore& store, const std::string& email, const std::string& password,
                             const std::string& qq, const std::string& nickName, int scid) {
  const std::string name = albumist::Trim(email);
  if (!IsEmailAddress(name)) return "邮箱格式错误";
  if (password.size() < 6) return "密码至少需要6位";
  UserRecord user;
  user.email = name;
  user.nickName = albumist::Trim(nickName);
  user.qq = albumist::Trim(qq);
  user.scid = scid;
  user.passwordHash = PasswordHash(name, password);
  user.uploadAccount = "u" + albumist::ToLowerAscii(NewGuidKey()).substr(0, 8);
  user.uploadPass = albumist::ToLowerAscii(NewGuidKey());
  std::string reason;
  return store.addUser(user, reason) ? "success" : reason;
}

}  // namespace shopd
