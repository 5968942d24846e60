/*
 * Keeps routes in registration order and dispatches by method and lower-cased path. The first
 * match runs, so an earlier route shadows any later route matching the same request.
 */
#include "router.h"

#include "foundation/textutils.h"

namespace albumist::shopd {

void Router::Get(const std::string& path, Handler handler) {
  routes.push_back({"GET", albumist::ToLowerAscii(path), false, std::move(handler)});
}

void Router::Post(const std::string& path, Handler handler) {
  routes.push_back({"POST", albumist::ToLowerAscii(path), false, std::move(handler)});
}

void Router::GetPrefix(const std::string& prefix, Handler handler) {
  routes.push_back({"GET", albumist::ToLowerAscii(prefix), true, std::move(handler)});
}

bool Router::Dispatch(const httplib::Request& req, httplib::Response& res) const {
  const std::string path = albumist::ToLowerAscii(req.path);
  // HEAD requests are matched against GET routes.
  const std::string method = req.method == "HEAD" ? "GET" : req.method;
  for (const auto& route : routes) {
    if (route.method != method) continue;
    // A prefix route needs at least one more character after the prefix, so "/fontfiles/" by
    // itself matches no prefix route.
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
  // The rest keeps its original letter case, since only the comparison was lower-cased. It is cut
  // at the prefix's length, so the request path must have the prefix's length up to that point.
  return req.path.substr(prefix.size());
}

}  // namespace albumist::shopd
