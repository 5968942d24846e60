/*
 * Derives the shop's folder layout from the data folder and reads two values from a request: the
 * host to put into addresses handed back, and the "tyticket" login cookie. HostOf falls back to
 * listenHost, which ShopServer::Start sets after binding.
 */
#include "shopcontext.h"

#include "foundation/fileutils.h"
#include "foundation/textutils.h"

namespace albumist::shopd {

ShopFolders MakeShopFolders(const std::string& dataDir, const std::string& webDir) {
  ShopFolders f;
  // The trailing slash comes first, so every subfolder below is a plain concatenation: "/srv/shop"
  // gives "/srv/shop/photos/".
  f.data = albumist::WithTrailingSlash(dataDir);
  f.web = albumist::WithTrailingSlash(webDir);
  f.resources = f.data + "resources/";
  f.fonts = f.data + "fonts/";
  f.fontThumbs = f.data + "fontthumbs/";
  f.thumbs = f.data + "thumbs/";
  f.photos = f.data + "photos/";
  f.covers = f.data + "covers/";
  f.catalogue = f.data + "catalogue/";
  return f;
}

std::string ShopContext::HostOf(const httplib::Request& req) const {
  std::string host = req.get_header_value("Host");
  // A Host header is only echoed back when it is a plain host[:port]; anything else could
  // smuggle text into the addresses we hand out.
  bool plain = !host.empty() && host.size() < 256;
  // "shop.local:8080" and "[::1]:9000" pass; "a b", "x/y" or a name of 256 characters or more fall
  // back to listenHost.
  for (char c : host)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == ':' || c == '-' || c == '[' || c == ']'))
      plain = false;
  return plain ? host : listenHost;
}

std::string TicketCookie(const httplib::Request& req) {
  const std::string cookies = req.get_header_value("Cookie");
  // "a=1; tyticket=abc" splits on ';', and names and values are compared after trimming; the first
  // "tyticket" entry wins, and its value is URL-decoded.
  for (auto& part : albumist::Split(cookies, ';')) {
    std::string item = albumist::Trim(part);
    auto eq = item.find('=');
    if (eq != std::string::npos && albumist::Trim(item.substr(0, eq)) == "tyticket")
      return httplib::detail::decode_url(albumist::Trim(item.substr(eq + 1)), true);
  }
  // No Cookie header, or no tyticket entry, gives an empty ticket.
  return {};
}

}  // namespace albumist::shopd
