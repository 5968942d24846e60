#include "shoppeer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

#include "app/fileutils.h"
#include "app/log.h"

namespace albumist::test {

ShopPeer::ShopPeer() : server_(std::make_unique<httplib::Server>()) {
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    auto found = gets_.find(req.path);
    if (found == gets_.end()) {
      res.status = 404;
      return;
    }
    res.status = found->second.status;
    res.set_content(found->second.body, found->second.contentType.c_str());
  });
  server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
    RecordedRequest recorded{req.path, req.get_header_value("Content-Type"), req.body, ""};
    soap::SoapEnvelope envelope;
    std::string error;
    if (envelope.parse(req.body, error)) recorded.operation = envelope.operation();
    std::function<PeerAnswer(const std::string&)> handler;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(recorded);
      auto found = handlers_.find(recorded.operation);
      if (found != handlers_.end()) handler = found->second;
    }
    PeerAnswer answer = handler ? handler(req.body) : PeerAnswer{500, soap::WriteSoapFault("no such operation")};
    res.status = answer.status;
    res.set_content(answer.body, answer.contentType.c_str());
  });
  running_ = std::make_unique<LoopbackServer>(*server_);
  port_ = running_->port();
}

ShopPeer::~ShopPeer() = default;

std::string ShopPeer::url(const std::string& pathAndQuery) const {
  return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
}

std::string ShopPeer::serveService(const soap::ServiceDescription& service, const std::string& path) {
  serveGet(path, PeerAnswer{200, soap::MakeServiceWsdl(service, url(path)), "text/xml; charset=utf-8"});
  return url(path + "?WSDL");
}

void ShopPeer::serveGet(const std::string& path, PeerAnswer answer) {
  std::lock_guard lock(mutex_);
  gets_[path] = std::move(answer);
}

void ShopPeer::on(const std::string& operation, std::function<PeerAnswer(const std::string&)> handler) {
  std::lock_guard lock(mutex_);
  handlers_[operation] = std::move(handler);
}

void ShopPeer::fault(const std::string& operation, const std::string& reason) {
  std::string body = soap::WriteSoapFault(reason);
  on(operation, [body](const std::string&) { return PeerAnswer{500, body}; });
}

std::vector<RecordedRequest> ShopPeer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

RecordedRequest ShopPeer::lastRequest(const std::string& operation) const {
  std::lock_guard lock(mutex_);
  for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
    if (it->operation == operation) return *it;
  return {};
}

int RefusingPort() {
  // Bind without listening, note the port, close: connections there are refused.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

std::vector<std::string> DayLogLines(const std::string& programFolder) {
  std::string text;
  ReadTextFile(programFolder + "Log/" + LogFileNameFor(std::chrono::system_clock::now()), text);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace albumist::test
