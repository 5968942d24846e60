#pragma once
// Customer accounts: the derived password form and the sign-up rules, shared by the account
// service and the web pages.
#include <string>

#include "shopstore.h"

namespace albumist::shopd {

// The only form a password is kept in: MD5Hex(userName + MD5Hex(password)).
std::string PasswordHash(const std::string& userName, const std::string& password);

// Opens an account; "success" or the reason for the refusal (the client's e-mail rule, and
// no blanks, which no mail address holds).
std::string OpenShopAccount(ShopStore& store, const std::string& email, const std::string& password,
                             const std::string& qq, const std::string& nickName, int scid);

}  // namespace albumist::shopd
