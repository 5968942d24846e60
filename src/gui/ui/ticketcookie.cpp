/*
 * SetTicketCookie receives the configuration and returns without doing anything.
 */
#include "gui/ui/ticketcookie.h"

namespace albumist::gui {

void SetTicketCookie(const TGlobalInfo&) {}

}  // namespace albumist::gui
