#pragma once
// Runs an httplib server on 127.0.0.1 with an ephemeral port for the life of the object.
// The constructor returns only once the server accepts connections, so stopping it can never
// race its start (a stop that comes first would be lost and the listener would run for ever).
#include <httplib.h>

#include <string>
#include <thread>

namespace albumist::test {

class LoopbackServer {
 public:
  // The server's routes are set up by the caller before this is made.
  explicit LoopbackServer(httplib::Server& httpServer);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return port; }
  // "http://127.0.0.1:PORT" + pathAndQuery
  std::string Url(const std::string& pathAndQuery) const;

 private:
  httplib::Server& server;
  int port = -1;
  std::thread thread;
};

}  // namespace albumist::test
