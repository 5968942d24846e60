#include "gui/web/ticketcookie.h"

#include <QHostAddress>
#include <QNetworkCookie>
#include <QUrl>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

namespace albumist::gui {

QUrl CookieOrigin(const std::string& cookieDomain) {
  QString text = QString::fromStdString(cookieDomain).trimmed();
  if (text.isEmpty()) return {};
  // The setting is a host ("shop.example.com:8080") or an address ("http://shop.example.com").
  if (!text.contains(QStringLiteral("://"))) text.prepend(QStringLiteral("http://"));
  QUrl origin(text);
  if (!origin.isValid() || origin.host().isEmpty()) return {};
  origin.setPath(QStringLiteral("/"));
  origin.setQuery(QString());
  origin.setFragment(QString());
  return origin;
}

void SetTicketCookie(const TGlobalInfo& info) {
  if (!info.FLogined || info.FCookieName.empty()) return;
  const QUrl origin = CookieOrigin(info.FCookieDomain);
  if (origin.isEmpty()) return;
  // A session cookie for every path. The setting names the shop's base domain, whose pages
  // live on sub-hosts ("www.", "cart."): a host name gets a domain cookie. An address, or a
  // name without a dot, cannot carry a Domain attribute and stays with its host.
  QNetworkCookie cookie(QByteArray::fromStdString(info.FCookieName), QByteArray::fromStdString(info.FCookieValue));
  cookie.setPath(QStringLiteral("/"));
  const QString host = origin.host();
  if (QHostAddress(host).isNull() && host.contains(QLatin1Char('.')))
    cookie.setDomain(QLatin1Char('.') + host);
  QWebEngineProfile::defaultProfile()->cookieStore()->setCookie(cookie, origin);
}

}  // namespace albumist::gui
