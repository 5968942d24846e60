#pragma once
// What every part of the demo shop shares: its folders, its state and its fault rules.
#include <httplib.h>

#include <string>

#include "faults.h"
#include "shopstore.h"

namespace albumist::shopd {

struct ShopFolders {
  std::string data;       // --data, with a trailing "/"
  std::string web;        // the page files, with a trailing "/"
  std::string resources;  // template pictures: originals/ and one folder per scale text
  std::string fonts;      // font files offered below /FontFiles/
  std::string fontThumbs; // font name pictures
  std::string thumbs;     // product thumbnails
  std::string photos;     // uploaded photos, per user and store pattern
  std::string covers;     // cover pictures of works in carts
  std::string catalogue;  // the catalogue and template documents
};

ShopFolders MakeShopFolders(const std::string& dataDir, const std::string& webDir);

struct ShopContext {
  ShopFolders folders;
  ShopStore store;
  FaultInjector faults;
  // "127.0.0.1:PORT": used for self-references when a request carries no usable Host header.
  std::string listenHost;

  // The host (and port) the client used to reach us, so that addresses we hand out lead back
  // here whatever name or port the client was given.
  std::string HostOf(const httplib::Request& req) const;
  std::string BaseUrl(const httplib::Request& req) const { return "http://" + HostOf(req); }
};

// The login ticket of a page request: the "tyticket" cookie.
std::string TicketCookie(const httplib::Request& req);

}  // namespace albumist::shopd
