#pragma once
// Message types of the shop's account service (port type RegServiceSoap).
#include <cstdint>
#include <string>

#include "services/soapmessage.h"

namespace albumist::regsvc {

using soap::Assignable;
using Text = Assignable<std::string>;

inline constexpr const char* kNamespace = "http://albumist.shop/RegService/";
inline constexpr soap::ServiceDescription kService{kNamespace, "RegService", "RegServiceSoap12",
                                                   "/ClientLoginService/RegService.asmx?WSDL"};

// The account record a login answers with.
struct ClientUser {
  static constexpr const char* kTypeName = "ClientUser";
  int32_t UserId = 0;
  bool Active = false;
  Text Account;
  Text NickName;
  Text SSOTicketValue;  // the login ticket; empty when the login was refused
  Text FSAddress;
  Text FSPort;
  Text FSAccount;
  Text FSPass;
  std::string UserMail;  // not supplied by the service: the client sets the login name

  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("UserId", s.UserId);
    v("Active", s.Active);
    v("Account", s.Account);
    v("NickName", s.NickName);
    v("SSOTicketValue", s.SSOTicketValue);
    v("FSAddress", s.FSAddress);
    v("FSPort", s.FSPort);
    v("FSAccount", s.FSAccount);
    v("FSPass", s.FSPass);
    v("UserMail", s.UserMail);
  }
};

// AuthUser2 and AuthUser3 add `once`; the client calls only AuthUser.
struct AuthUserRequest {
  static constexpr const char* kTypeName = "AuthUser";
  std::string userName;
  std::string password;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("userName", s.userName);
    v("password", s.password);
  }
};

template <const char* Name>
struct AuthUserOnceRequest : AuthUserRequest {
  static constexpr const char* kTypeName = Name;
  std::string once;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    AuthUserRequest::Fields(s, v);
    v("once", s.once);
  }
};
inline constexpr char kAuthUser2[] = "AuthUser2";
inline constexpr char kAuthUser3[] = "AuthUser3";
using AuthUser2Request = AuthUserOnceRequest<kAuthUser2>;
using AuthUser3Request = AuthUserOnceRequest<kAuthUser3>;

inline constexpr char kGetOnce[] = "GetOnce";
using GetOnceRequest = soap::EmptyRequest<kGetOnce>;

struct ClientUserRegRequest {
  static constexpr const char* kTypeName = "ClientUserReg";
  std::string userName;
  std::string password;
  std::string QQ;
  std::string nickname;
  int32_t scid = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("userName", s.userName);
    v("password", s.password);
    v("QQ", s.QQ);
    v("nickname", s.nickname);
    v("scid", s.scid);
  }
};

}  // namespace albumist::regsvc
