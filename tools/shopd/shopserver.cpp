/*
 * Runs the demo shop on one HTTP server. Prepare opens the data folder, the store and the sample
 * offer once; Start registers every route group on a single Router, configures the server and
 * binds the port; Run then serves until Stop. Every GET and POST reaches the Router through one
 * catch-all handler. Before that, a pre-routing step applies injected faults to non-admin paths,
 * and after routing each request is logged with secret query values masked. Impl holds the
 * context, data and router for the server's lifetime, and the server's handlers capture it by
 * reference.
 */
#include "shopserver.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

#include "adminroutes.h"
#include "foundation/fileutils.h"
#include "foundation/textutils.h"
#include "httpfiles.h"
#include "resourcehost.h"
#include "router.h"
#include "sampledata.h"
#include "shopcontext.h"
#include "shopservices.h"
#include "uploadendpoint.h"
#include "webpages.h"

namespace albumist::shopd {

namespace {

// 64 MiB (67108864 bytes) is the largest request body the server accepts.
constexpr size_t kMaxPayload = 64u * 1024u * 1024u;
constexpr size_t kServerThreads = 32;
constexpr int kListenBacklog = 128;

// The HTTP library listens with a backlog of 5: ten clients connecting at once (the download
// workers) overflowed it and waited a second for their SYN to be sent again. The bound socket
// is found among the process's descriptors and given a longer queue.
void WidenListenBacklog(int port) {
  std::error_code ec;
  // With the error_code overload, an unreadable /proc/self/fd just runs the loop zero times and
  // leaves the backlog as it was.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    int fd = -1;
    try {
      // Directory entries that are not numbers make stoi throw, and they are skipped.
      fd = std::stoi(entry.path().filename().string());
    } catch (...) {
      continue;
    }
    int listening = 0;
    socklen_t length = sizeof listening;
    sockaddr_storage address{};
    socklen_t addressLength = sizeof address;
    // getsockopt fails on descriptors that are not sockets, so files and pipes are skipped along
    // with sockets that are not listening.
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) != 0 || !listening) continue;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &addressLength) != 0) continue;
    int boundPort = -1;
    // The port is stored in network byte order; both IPv4 and IPv6 listeners are matched.
    if (address.ss_family == AF_INET) boundPort = ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    if (address.ss_family == AF_INET6) boundPort = ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    // Calling listen again on a socket that is already listening only changes the length of its
    // queue.
    if (boundPort == port) ::listen(fd, kListenBacklog);
  }
}

std::string ExecutableFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An empty result makes DefaultWebDir look for "/shopd-web".
  return ec ? std::string() : exe.parent_path().string();
}

// The comparison ignores case, so "/Admin/..." matches too; these paths bypass fault injection in
// PreRoute.
bool IsAdminPath(const std::string& path) { return albumist::StartsWith(albumist::ToLowerAscii(path), "/admin/"); }

}  // namespace

// The order is: the folder beside the executable if it exists, else the source-tree folder when
// one was compiled in, else the beside path even though it is missing.
std::string DefaultWebDir() {
  const std::string beside = ExecutableFolder() + "/shopd-web";
  if (albumist::FolderExists(beside)) return beside;
#ifdef SHOPD_SOURCE_WEB_DIR
  return SHOPD_SOURCE_WEB_DIR;
#else
  return beside;
#endif
}

struct ShopServer::Impl {
  ShopOptions options;
  ShopContext ctx;
  ShopData data;
  Router router;
  httplib::Server http;
  // Pool threads log at the same time; the mutex keeps their lines whole.
  std::mutex logMutex;
  int port = 0;
  // Makes Prepare a no-op the second time, since Start calls it again.
  bool prepared = false;

  void Log(const std::string& line) {
    if (options.quiet) return;
    std::lock_guard lock(logMutex);
    std::cout << line << std::endl;
  }

  void LogRequest(const httplib::Request& req, const httplib::Response& res) {
    if (options.quiet) return;
    // "?user=a&ticket=xyz" is logged as "?user=a&ticket=***"; keys are matched without regard to
    // case, so "PassWord" is masked as well.
    std::string target = req.path;
    if (!req.params.empty()) {
      // Tickets and passwords never reach the log.
      std::string query;
      for (const auto& [k, v] : req.params) {
        query += query.empty() ? "?" : "&";
        const std::string lk = albumist::ToLowerAscii(k);
        query += k + "=" + (lk.find("ticket") != std::string::npos || lk.find("pass") != std::string::npos ? "***" : v);
      }
      target += query;
    }
    Log("[" + NowText() + "] " + req.remote_addr + " " + req.method + " " + target + " -> " +
        std::to_string(res.status) + " (" + std::to_string(res.body.size()) + " bytes)");
  }

  httplib::Server::HandlerResponse PreRoute(const httplib::Request& req, httplib::Response& res) {
    // Admin paths never get faults, so the admin routes stay reachable while rules are active.
    if (IsAdminPath(req.path)) return httplib::Server::HandlerResponse::Unhandled;
    FaultAction fault = ctx.faults.Take(req.path);
    // The delay comes before the drop or the status, so one rule can combine a delay with either.
    if (fault.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
    if (fault.drop) {
      // The answer starts and breaks off: the client sees a connection closed mid-transfer.
      res.set_header("Connection", "close");
      // Declares a 1024-byte body whose provider fails on its first call.
      res.set_content_provider(1024, "application/octet-stream",
                               [](size_t, size_t, httplib::DataSink&) { return false; });
      return httplib::Server::HandlerResponse::Handled;
    }
    if (fault.failStatus) {
      SendText(res, *fault.failStatus, "fault injected: status " + std::to_string(*fault.failStatus));
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  }

  void Dispatch(const httplib::Request& req, httplib::Response& res) {
    // Anything the Router does not handle gets a 404.
    if (!router.Dispatch(req, res)) SendNotFound(res);
  }
};

ShopServer::ShopServer(ShopOptions options) : impl(std::make_unique<Impl>()) {
  impl->options = std::move(options);
}

// Stopping in the destructor ends a running server before Impl, which its handlers reference, is
// destroyed.
ShopServer::~ShopServer() { Stop(); }

bool ShopServer::Prepare(std::string& errorMsg) {
  Impl& s = *impl;
  if (s.prepared) return true;
  if (s.options.dataDir.empty()) {
    errorMsg = "no data folder given (--data DIR)";
    return false;
  }
  if (!albumist::EnsureFolder(s.options.dataDir)) {
    errorMsg = "cannot create the data folder " + s.options.dataDir;
    return false;
  }
  const std::string webDir = s.options.webDir.empty() ? DefaultWebDir() : s.options.webDir;
  // The data folder is made absolute before the subfolders are derived, so the paths stored in the
  // context do not depend on the working directory.
  s.ctx.folders = MakeShopFolders(std::filesystem::absolute(s.options.dataDir).string(), webDir);
  // The store is opened before the sample data is prepared, because PrepareShopData receives the
  // context with this store.
  if (!s.ctx.store.Open(s.ctx.folders.data + "shop.db", errorMsg)) return false;
  for (const auto& rule : s.options.faults) s.ctx.faults.Add(rule);

  std::string notes;
  // notes holds problems the shop can run with and is logged line by line; errorMsg alone aborts
  // the start.
  if (!PrepareShopData(s.ctx, s.data, notes, errorMsg)) return false;
  for (const auto& line : albumist::Split(notes, '\n'))
    if (!line.empty()) s.Log("note: " + line);
  s.prepared = true;
  return true;
}

bool ShopServer::Start(std::string& errorMsg) {
  if (!Prepare(errorMsg)) return false;
  Impl& s = *impl;

  // Print settings are handed to the resource routes as text; the services and pages receive the
  // whole ShopData.
  RegisterResourceRoutes(s.router, s.ctx, s.data.printSettingsXml);
  RegisterUploadRoutes(s.router, s.ctx);
  RegisterServiceRoutes(s.router, s.ctx, s.data);
  RegisterPageRoutes(s.router, s.ctx, s.data);
  RegisterAdminRoutes(s.router, s.ctx);

  s.http.set_payload_max_length(kMaxPayload);
  // The hooks capture Impl by reference; Impl is owned by ShopServer and lives as long as it does.
  s.http.set_pre_routing_handler([&s](const auto& req, auto& res) { return s.PreRoute(req, res); });
  // Logged before the answer is written, so a client that has its answer finds the request's
  // line in the log already.
  s.http.set_post_routing_handler([&s](const auto& req, auto& res) { s.LogRequest(req, res); });
  // Any exception that escapes a handler is logged with its message and answered as a 500 with a
  // plain-text body.
  s.http.set_exception_handler([&s](const auto&, auto& res, std::exception_ptr ep) {
    std::string what = "unknown error";
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    s.Log("error: " + what);
    SendText(res, 500, "500 服务器内部错误");
  });
  auto handler = [&s](const httplib::Request& req, httplib::Response& res) { s.Dispatch(req, res); };
  // A client keeps up to ten download connections open (and the upload manager one more): with
  // fewer threads than that, a kept-alive connection would hold back the others until it idles.
  s.http.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  // Answers go out as they are written: with Nagle's delay a kept-alive connection waited for
  // the client's delayed acknowledgement after every header block.
  s.http.set_tcp_nodelay(true);
  // Catch-all patterns send every GET and POST to the Router; other methods have no handler here.
  s.http.Get(".*", handler);
  s.http.Post(".*", handler);

  // Port 0 lets the library pick a free port and return it; a negative result means binding
  // failed.
  if (s.options.port == 0) {
    s.port = s.http.bind_to_any_port(s.options.host);
  } else {
    s.port = s.http.bind_to_port(s.options.host, s.options.port) ? s.options.port : -1;
  }
  if (s.port <= 0) {
    errorMsg = "cannot listen on " + s.options.host + ":" + std::to_string(s.options.port);
    return false;
  }
  // Done after binding and before listen_after_bind starts accepting connections.
  WidenListenBacklog(s.port);
  s.ctx.listenHost = s.options.host + ":" + std::to_string(s.port);
  return true;
}

int ShopServer::Port() const { return impl->port; }

// Blocks in the accept loop until Stop.
bool ShopServer::Run() { return impl->http.listen_after_bind(); }

void ShopServer::Stop() {
  // Stops only a running server, so the destructor after a failed Start does nothing.
  if (impl && impl->http.is_running()) impl->http.stop();
}

}  // namespace albumist::shopd
