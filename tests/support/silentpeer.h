#pragma once
// A peer on 127.0.0.1 that accepts every connection, reads what arrives and never answers: a
// shop that hangs. Connections stay open until the peer is destroyed.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace albumist::test {

class SilentPeer {
 public:
  SilentPeer();
  ~SilentPeer();
  SilentPeer(const SilentPeer&) = delete;
  SilentPeer& operator=(const SilentPeer&) = delete;

  int Port() const { return listenPort; }
  // "http://127.0.0.1:PORT" + pathAndQuery
  std::string Url(const std::string& pathAndQuery) const;
  // Connections that have sent at least one byte (a request on its way).
  int RequestsStarted() const { return started.load(); }

 private:
  void Serve();

  int listener = -1;
  int wakeRead = -1, wakeWrite = -1;
  int listenPort = 0;
  std::atomic<int> started{0};
  std::thread thread;
};

}  // namespace albumist::test
