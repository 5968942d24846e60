/*
 * A QWebEngineView with context menus turned off, whose Navigate records the address for FUrl and
 * sets the session's ticket cookie before each load.
 */
#include "gui/ui/webpane.h"

#include "gui/ui/ticketcookie.h"

namespace albumist::gui {

WebPane::WebPane(ClientSession& session, QWidget* parent) : QWebEngineView(parent), session(session) {
  setContextMenuPolicy(Qt::NoContextMenu);
}

WebPane::~WebPane() = default;

void WebPane::ProvideExternal(ExternalHandlers) {}

void WebPane::Navigate(const QString& address) {
  url = address;
  // Set before load so that the page's first request already carries the cookie.
  SetTicketCookie(session.info());
  load(QUrl(address));
}

void WebPane::Stop() { stop(); }

}  // namespace albumist::gui
