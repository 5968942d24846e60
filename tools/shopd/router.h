#pragma once
// Request dispatch by path without regard to letter case: the client's own addresses mix
// "ClientPage" and "clientpage", and shop servers on Windows never cared.
#include <httplib.h>

#include <functional>
#include <string>
#include <vector>

namespace albumist::shopd {

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

class Router {
 public:
  void Get(const std::string& path, Handler handler);
  void Post(const std::string& path, Handler handler);
  // Every path that starts with the prefix (e.g. "/FontFiles/"); the handler reads the rest
  // with PathRest.
  void GetPrefix(const std::string& prefix, Handler handler);
  // False when no route takes the request.
  bool Dispatch(const httplib::Request& req, httplib::Response& res) const;

 private:
  struct Route {
    std::string method;
    std::string path;  // lower case
    bool prefix = false;
    Handler handler;
  };
  std::vector<Route> routes;
};

// The part of the request path after a prefix route's prefix, percent-decoded.
std::string PathRest(const httplib::Request& req, const std::string& prefix);

}  // namespace albumist::shopd
