/*
 * Runs a loopback TCP listener whose thread accepts connections and reads from them but never
 * writes back. The destructor wakes the thread through a pipe, joins it, and closes the
 * descriptors. The only state the thread shares with callers is the atomic count of connections
 * that sent data.
 */
#include "support/silentpeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>
#include <stdexcept>

namespace albumist::test {

SilentPeer::SilentPeer() {
  listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // address is zeroed, so the port is 0 and the system chooses it.
  socklen_t length = sizeof address;
  int pipeEnds[2];
  // The listener has a backlog of 16. The pipe exists so the destructor can wake a poll that would
  // otherwise wait for ever.
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 16) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe(pipeEnds) != 0)
    throw std::runtime_error("cannot open a listening socket");
  listenPort = ntohs(address.sin_port);
  wakeRead = pipeEnds[0];
  wakeWrite = pipeEnds[1];
  // The thread starts only after every descriptor and the port are set, since Serve reads them.
  thread = std::thread([this] { Serve(); });
}

SilentPeer::~SilentPeer() {
  // Any byte on the pipe ends Serve's loop. The descriptors are closed only after the join, so
  // Serve never polls a closed one.
  char stop = 's';
  (void)!::write(wakeWrite, &stop, 1);
  thread.join();
  ::close(listener);
  ::close(wakeRead);
  ::close(wakeWrite);
}

std::string SilentPeer::Url(const std::string& pathAndQuery) const {
  return "http://127.0.0.1:" + std::to_string(listenPort) + pathAndQuery;
}

// The watch list is rebuilt each round in a fixed order: the wake pipe at index 0, the listener at
// 1, then the connections. The loop waits without a timeout.
void SilentPeer::Serve() {
  std::vector<int> connections;
  std::set<int> heard;
  while (true) {
    std::vector<pollfd> watched{{wakeRead, POLLIN, 0}, {listener, POLLIN, 0}};
    for (int fd : connections) watched.push_back({fd, POLLIN, 0});
    // A failed poll is retried.
    if (::poll(watched.data(), watched.size(), -1) < 0) continue;
    // The wake pipe is checked first, so a stop wins over pending connections and data.
    if (watched[0].revents) break;
    if (watched[1].revents & POLLIN) {
      int fd = ::accept(listener, nullptr, nullptr);
      if (fd >= 0) connections.push_back(fd);
    }
    for (size_t i = 2; i < watched.size(); ++i) {
      if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      ssize_t n = ::read(watched[i].fd, buffer, sizeof buffer);
      // The set counts each connection once, however many reads bring data.
      if (n > 0 && heard.insert(watched[i].fd).second) ++started;
      // A read of 0 means the client closed, and a negative read is an error; either way the
      // connection is dropped.
      if (n <= 0) {
        // The client gave up: forget the connection (its descriptor number may come back).
        ::close(watched[i].fd);
        heard.erase(watched[i].fd);
        std::erase(connections, watched[i].fd);
      }
    }
  }
  // Connections still open when the peer stops are closed here.
  for (int fd : connections) ::close(fd);
}

}  // namespace albumist::test
