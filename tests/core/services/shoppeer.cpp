#include "shoppeer.h"

#include <httplib.h>

namespace albumist::test {

ShopPeer::ShopPeer() : server(std::make_unique<httplib::Server>()) {
  // A path with no registered answer gets 404, which is how a missing service description is
  // produced.
  server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    auto found = gets.find(req.path);
    if (found == gets.end()) {
      res.status = 404;
      return;
    }
    res.status = found->second.status;
    res.set_content(found->second.body, found->second.contentType.c_str());
  });
  server->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
    // `operation` stays empty when the body is not a readable envelope; such a request is still
    // recorded, then gets the fault below.
    RecordedRequest recorded{req.path, req.get_header_value("Content-Type"), req.body, ""};
    soap::SoapEnvelope envelope;
    std::string error;
    if (envelope.Parse(req.body, error)) recorded.operation = envelope.Operation();
    std::function<PeerAnswer(const std::string&)> handler;
    {
      std::lock_guard lock(mutex);
      requests.push_back(recorded);
      auto found = handlers.find(recorded.operation);
      // The handler is copied out under the lock and called after it is released, so the lock is
      // not held while the answer is built.
      if (found != handlers.end()) handler = found->second;
    }
    // An operation with no handler gets status 500 with a SOAP fault saying "no such operation".
    PeerAnswer answer = handler ? handler(req.body) : PeerAnswer{500, soap::WriteSoapFault("no such operation")};
    res.status = answer.status;
    res.set_content(answer.body, answer.contentType.c_str());
  });
  running = std::make_unique<LoopbackServer>(*server);
  // The port is kept so that `Url` can build addresses without going back to the running server.
  port = running->Port();
}

ShopPeer::~ShopPeer() = default;

std::string ShopPeer::Url(const std::string& pathAndQuery) const {
  return "http://127.0.0.1:" + std::to_string(port) + pathAndQuery;
}

std::string ShopPeer::ServeService(const soap::ServiceDescription& service, const std::string& path) {
  ServeGet(path, PeerAnswer{200, soap::MakeServiceWsdl(service, Url(path)), "text/xml; charset=utf-8"});
  // The description names `path` itself as endpoint, while the caller gets the description's own
  // address with "?WSDL" added.
  return Url(path + "?WSDL");
}

void ShopPeer::ServeGet(const std::string& path, PeerAnswer answer) {
  std::lock_guard lock(mutex);
  gets[path] = std::move(answer);
}

void ShopPeer::On(const std::string& operation, std::function<PeerAnswer(const std::string&)> handler) {
  std::lock_guard lock(mutex);
  handlers[operation] = std::move(handler);
}

void ShopPeer::Fault(const std::string& operation, const std::string& reason) {
  std::string body = soap::WriteSoapFault(reason);
  // The fault body is built once and captured by value, so every call of this operation gets the
  // same fault.
  On(operation, [body](const std::string&) { return PeerAnswer{500, body}; });
}

std::vector<RecordedRequest> ShopPeer::Requests() const {
  std::lock_guard lock(mutex);
  return requests;
}

RecordedRequest ShopPeer::LastRequest(const std::string& operation) const {
  std::lock_guard lock(mutex);
  // Searches newest first, so the most recent matching request wins; with no match an empty
  // `RecordedRequest` is returned.
  for (auto it = requests.rbegin(); it != requests.rend(); ++it)
    if (it->operation == operation) return *it;
  return {};
}

}  // namespace albumist::test
