#pragma once
// Customer accounts: the derived password form and the sign-up rules, shared by the account
// service and the web pages.
#include <string>

#include "shopstore.h"

namespace shopd {

// The only form a password is kept in: MD5Hex(userName + MD5Hex(password)).
std::string PasswordHash(const std::string& userName, const std::string& password);

// An "@" after at least one character, and a domain whose first "." is neither its first nor
// its last character; no blanks.
bool IsEmailAddress(const std::string& text);

// Opens an account; "success" or the reason for the refusal.
std::string RegisterShopUser(ShopStore& store, const std::string& email, const std::string& password,
                             const std::string& qq, const std::string& nickName, int scid);

}  // namespace shopd
