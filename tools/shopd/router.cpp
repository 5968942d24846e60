#include "router.h"

#include "app/textutils.h"

namespace shopd {

void Router::get(const std::string& path, Handler handler) {
  routes_.push_back({"GET", albumist::ToLowerAscii(path), false, std::move(handler)});
}

void Router::post(const std::string& path, Handler handler) {
  routes_.push_back({"POST", albumist::ToLowerAscii(path), false, std::move(handler)});
}

void Router::getPrefix(const std::string& prefix, Handler handler) {
  routes_.push_back({"GET", albumist::ToLowerAscii(prefix), true, std::move(handler)});
}

bool Router::dispatch(const httplib::Request& req, httplib::Response& res) const {
  const std::string path = albumist::ToLowerAscii(req.path);
  const std::string method = req.method == "HEAD" ? "GET" : req.method;
  for (const auto& route : routes_) {
    if (route.method != method) continue;
    if (route.prefix ? albumist::StartsWith(path, route.path) && path.size() > route.path.size()
                     : path == route.path) {
      route.handler(req, res);
      return true;
    }
  }
  return false;
}

std::string PathRest(const httplib::Request& req, const std::string& prefix) {
  // httplib hands the path already decoded.
  if (req.path.size() <= prefix.size()) return {};
  return req.path.substr(prefix.size());
}

}  // namespace shopd
