#pragma once
// A shop on 127.0.0.1 for the service tests: serves service descriptions and answers SOAP posts
// with scripted envelopes, recording every request as it arrived on the wire.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/soapclient.h"
#include "services/soapmessage.h"
#include "support/loopbackserver.h"

namespace httplib {
class Server;
}

namespace albumist::test {

struct RecordedRequest {
  std::string path;
  std::string contentType;
  std::string body;
  std::string operation;  // local name of the payload element
};

struct PeerAnswer {
  int status = 200;
  std::string body;
  std::string contentType = soap::kSoap12ContentType;
};

class ShopPeer {
 public:
  ShopPeer();
  ~ShopPeer();
  ShopPeer(const ShopPeer&) = delete;
  ShopPeer& operator=(const ShopPeer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& pathAndQuery) const;

  // Serves at `path` a description whose SOAP 1.2 port of the service names `path` (without
  // the query) as endpoint; returns the description's address (path + "?WSDL").
  std::string serveService(const soap::ServiceDescription& service, const std::string& path);
  // Any GET of `path` answers `body` (a hand-written description, a file...).
  void serveGet(const std::string& path, PeerAnswer answer);

  // The answer to an operation posted to any endpoint.
  void on(const std::string& operation, std::function<PeerAnswer(const std::string& body)> handler);
  template <class Result>
  void answer(const soap::ServiceDescription& service, const std::string& operation, const Result& result) {
    std::string body = soap::WriteSoapResponse(service.ns, operation, result);
    on(operation, [body](const std::string&) { return PeerAnswer{200, body}; });
  }
  void fault(const std::string& operation, const std::string& reason);

  std::vector<RecordedRequest> requests() const;
  RecordedRequest lastRequest(const std::string& operation) const;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::unique_ptr<LoopbackServer> running_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, PeerAnswer> gets_;
  std::map<std::string, std::function<PeerAnswer(const std::string&)>> handlers_;
  std::vector<RecordedRequest> requests_;
};

// A port on 127.0.0.1 where nothing listens.
int RefusingPort();

// Lines of today's day log below the program folder.
std::vector<std::string> DayLogLines(const std::string& programFolder);

}  // namespace albumist::test
