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
#include "support/daylogread.h"
#include "support/loopbackserver.h"
#include "support/refusingport.h"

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

  int Port() const { return port; }
  std::string Url(const std::string& pathAndQuery) const;

  // Serves at `path` a description whose SOAP 1.2 port of the service names `path` (without
  // the query) as endpoint; returns the description's address (path + "?WSDL").
  std::string ServeService(const soap::ServiceDescription& service, const std::string& path);
  // Any GET of `path` answers `body` (a hand-written description, a file...).
  void ServeGet(const std::string& path, PeerAnswer answer);

  // The answer to an operation posted to any endpoint.
  void On(const std::string& operation, std::function<PeerAnswer(const std::string& body)> handler);
  template <class Result>
  void Answer(const soap::ServiceDescription& service, const std::string& operation, const Result& result) {
    std::string body = soap::WriteSoapResponse(service.ns, operation, result);
    On(operation, [body](const std::string&) { return PeerAnswer{200, body}; });
  }
  void Fault(const std::string& operation, const std::string& reason);

  std::vector<RecordedRequest> Requests() const;
  RecordedRequest LastRequest(const std::string& operation) const;

 private:
  std::unique_ptr<httplib::Server> server;
  std::unique_ptr<LoopbackServer> running;
  int port = 0;
  mutable std::mutex mutex;
  std::map<std::string, PeerAnswer> gets;
  std::map<std::string, std::function<PeerAnswer(const std::string&)>> handlers;
  std::vector<RecordedRequest> requests;
};

}  // namespace albumist::test
