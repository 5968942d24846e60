/*
 * Creates shop customer accounts. OpenShopAccount trims and checks the address and the password
 * length, then fills a UserRecord with a PasswordHash digest and newly generated upload
 * credentials. ShopStore::AddUser makes the remaining checks, and its refusal text is returned as
 * given.
 */
#include "accounts.h"

#include "foundation/digest.h"
#include "foundation/textutils.h"
#include "services/accountoperations.h"

namespace albumist::shopd {

std::string PasswordHash(const std::string& userName, const std::string& password) {
  // The inner digest is taken first, then salted with the user name. A later comparison matches
  // only when it uses the same name text, which at sign-up is the trimmed e-mail.
  return MD5Hex(userName + MD5Hex(password));
}

std::string OpenShopAccount(ShopStore& store, const std::string& email, const std::string& password,
                             const std::string& qq, const std::string& nickName, int scid) {
  const std::string name = albumist::Trim(email);
  if (!IsEmailAddress(name) || name.find_first_of(" \t\r\n") != std::string::npos) return "邮箱格式错误";
  if (password.size() < 6) return "密码至少需要6位";
  UserRecord user;
  user.email = name;
  user.nickName = albumist::Trim(nickName);
  user.qq = albumist::Trim(qq);
  user.scid = scid;
  user.passwordHash = PasswordHash(name, password);
  // Upload name: "u" plus the first eight characters of a new key in lower case. The upload
  // password is a whole second key.
  user.uploadAccount = "u" + albumist::ToLowerAscii(NewGuidKey()).substr(0, 8);
  user.uploadPass = albumist::ToLowerAscii(NewGuidKey());
  std::string reason;
  return store.AddUser(user, reason) ? "success" : reason;
}

}  // namespace albumist::shopd
