#pragma once
// The login ticket as a session cookie of the embedded browser, so that shop pages see the
// logged-in customer.
#include "app/globalinfo.h"

namespace albumist::gui {

// The configuration's cookie name and value for its cookie domain; nothing while logged out.
void SetTicketCookie(const TGlobalInfo& info);

}  // namespace albumist::gui
