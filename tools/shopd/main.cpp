// shopd [--port N] [--data DIR] [--host 127.0.0.1] [--web DIR] [--fault RULE]... [--quiet] [--prepare]
// The demo shop the client runs against. Stops cleanly on SIGINT and SIGTERM.
#include <signal.h>
#include <vips/vips8>

#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "foundation/numbertext.h"
#include "shopserver.h"

namespace albumist {
namespace {

void Usage(std::ostream& out) {
  out << "usage: shopd [--port N] [--data DIR] [--host ADDRESS] [--web DIR] [--fault RULE]... [--quiet] [--prepare]\n"
         "  --port N      port to listen on (default " << albumist::kDemoShopPort << "; 0 picks a free one)\n"
         "  --data DIR    folder of the shop's state and sample data (default ./shopd-data)\n"
         "  --host ADDR   address to listen on (default 127.0.0.1)\n"
         "  --web DIR     folder of the shop's pages (default: shopd-web beside the program)\n"
         "  --fault RULE  injected fault, e.g. fail=/getImg.ashx:503:2, delay=*:500, drop=/FontFiles/*:1,\n"
         "                soap-fault=GetProductList:1 (also at runtime: POST /admin/faults from this machine)\n"
         "  --quiet       no request log\n"
         "  --prepare     fill the data folder (sample data, pictures) and exit without serving\n";
}

int Main(int argc, char** argv) {
  // libvips is started before any option is read, since both --prepare and serving render pictures
  // with it.
  if (VIPS_INIT(argv[0])) {
    std::cerr << "shopd: cannot start libvips\n";
    return 1;
  }
  albumist::shopd::ShopOptions options;
  options.dataDir = "shopd-data";
  bool prepareOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument as the option's value. A missing value ends the program at once with
    // status 2, the same status as other argument errors.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "shopd: " << arg << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--port") {
      auto port = albumist::ParseInt32(value());
      // Port 0 is allowed and lets the system choose a free port; the port actually used is read
      // back with server.Port().
      if (!port || *port < 0 || *port > 65535) {
        std::cerr << "shopd: --port needs a number from 0 to 65535\n";
        return 2;
      }
      options.port = *port;
    } else if (arg == "--data") {
      options.dataDir = value();
    } else if (arg == "--host") {
      options.host = value();
    } else if (arg == "--web") {
      options.webDir = value();
    } else if (arg == "--fault") {
      albumist::shopd::FaultRule rule;
      std::string errorMsg;
      // Each --fault is parsed as soon as it is read, so a bad rule stops the program before
      // anything is served.
      if (!albumist::shopd::ParseFaultRule(value(), rule, errorMsg)) {
        std::cerr << "shopd: " << errorMsg << "\n";
        return 2;
      }
      options.faults.push_back(rule);
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--prepare") {
      prepareOnly = true;
    } else if (arg == "--help" || arg == "-h") {
      Usage(std::cout);
      return 0;
    } else {
      std::cerr << "shopd: unknown argument " << arg << "\n";
      Usage(std::cerr);
      return 2;
    }
  }

  // Signals are taken by a watcher thread, which stops the server from outside the handler.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // The signals are blocked before any thread is created, so later threads inherit the mask.
  // SIGINT and SIGTERM then stay pending until the watcher's sigwait takes them.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // With SIGPIPE ignored, writing to a socket the client has closed fails with an error instead of
  // ending the process.
  signal(SIGPIPE, SIG_IGN);

  albumist::shopd::ShopServer server(options);
  std::string errorMsg;
  // With --prepare only the data folder is filled: no port is opened and no watcher thread starts.
  if (prepareOnly) {
    const bool prepared = server.Prepare(errorMsg);
    if (!prepared) std::cerr << "shopd: " << errorMsg << "\n";
    vips_shutdown();
    return prepared ? 0 : 1;
  }
  if (!server.Start(errorMsg)) {
    std::cerr << "shopd: " << errorMsg << "\n";
    return 1;
  }
  // std::endl flushes, so a script reading the output learns the port, including one chosen for
  // --port 0, as soon as the server listens.
  std::cout << "shopd: data in " << options.dataDir << std::endl;
  std::cout << "listening on " << options.host << ":" << server.Port() << std::endl;

  // The watcher gets its own copy of the signal set and only a reference to the server. The join
  // below keeps the server alive while the watcher runs.
  std::thread watcher([&server, signals] {
    int sig = 0;
    // Waits for SIGINT or SIGTERM; Stop then makes Run return on the main thread.
    sigwait(&signals, &sig);
    std::cout << "shopd: stopping (signal " << sig << ")" << std::endl;
    server.Stop();
  });
  // Blocks until the server stops, either through Stop from the watcher or on its own.
  const bool ok = server.Run();
  // The watcher waits for a signal; when the server ended on its own, send one to it.
  pthread_kill(watcher.native_handle(), SIGTERM);
  // Joined before Main returns, since the watcher refers to server, which is destroyed at the end
  // of Main.
  watcher.join();
  std::cout << "shopd: stopped" << std::endl;
  // libvips is shut down only after the server has stopped and the watcher has ended.
  vips_shutdown();
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace albumist

int main(int argc, char** argv) { return albumist::Main(argc, argv); }
