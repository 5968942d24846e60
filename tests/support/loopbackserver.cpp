/*
 * Runs a caller-configured httplib server on a loopback port in a background thread for the
 * object's lifetime. The constructor binds first, then starts listening on the thread and waits
 * until the server is running. The destructor stops the server and joins the thread.
 */
#include "support/loopbackserver.h"

#include <chrono>
#include <stdexcept>

namespace albumist::test {

LoopbackServer::LoopbackServer(httplib::Server& httpServer) : server(httpServer) {
  // Binding here, before the thread exists, gives the port right away and lets a bind failure
  // throw in the caller's thread.
  port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) throw std::runtime_error("cannot bind a loopback port");
  thread = std::thread([this] { server.listen_after_bind(); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls every millisecond for up to 10 seconds.
  while (!server.is_running()) {
    if (std::chrono::steady_clock::now() > deadline) {
      server.stop();
      // The thread is detached, not joined, so the throw does not wait on a listener that never
      // came up.
      thread.detach();
      throw std::runtime_error("loopback server did not start");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

LoopbackServer::~LoopbackServer() {
  // The stop comes before the join because the thread returns only once listen_after_bind ends.
  server.stop();
  if (thread.joinable()) thread.join();
}

std::string LoopbackServer::Url(const std::string& pathAndQuery) const {
  return "http://127.0.0.1:" + std::to_string(port) + pathAndQuery;
}

}  // namespace albumist::test
