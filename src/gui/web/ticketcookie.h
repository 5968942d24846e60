#pragma once
// The login ticket as a session cookie of the embedded browser, so that shop pages see the
// logged-in customer.
#include <QUrl>
#include <string>

#include "foundation/globalinfo.h"

namespace albumist::gui {

// The configuration's cookie name and value for its cookie domain and its sub-hosts (for an
// address, that host only); nothing while logged out.
void SetTicketCookie(const TGlobalInfo& info);
// The address the cookie belongs to: the cookie domain setting ("host[:port]" or a URL) as
// "http://host[:port]/"; empty when the setting names no host.
QUrl CookieOrigin(const std::string& cookieDomain);

}  // namespace albumist::gui
