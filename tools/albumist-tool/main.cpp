// albumist-tool [--program-folder DIR] COMMAND ...: core operations from the command line.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "foundation/appcontext.h"
#include "foundation/fileutils.h"
#include "model/modelclasses.h"
#include "store/maindata.h"
#include "command.h"

namespace albumist::tool {

namespace {
// A function-local static is built on first use, so it exists before any static Registration in
// another file appends to it, whatever their initialization order.
std::vector<Command>& Table() {
  static std::vector<Command> commands;
  return commands;
}
}  // namespace

const std::vector<Command>& Commands() { return Table(); }

// Only appends: a duplicate name is kept twice, and Main runs the first match.
Registration::Registration(std::string name, std::string usage, CommandFn run) {
  Table().push_back({std::move(name), std::move(usage), std::move(run)});
}

// An unknown name prints nothing but still returns 1.
int UsageError(Context& ctx, const std::string& name) {
  for (const auto& c : Commands())
    if (c.name == name) ctx.err << "usage: albumist-tool " << c.name << " " << c.usage << "\n";
  return 1;
}

int Fail(Context& ctx, const std::string& message) {
  ctx.err << message << "\n";
  return 1;
}

std::unique_ptr<TMainData> OpenData(Context& ctx) {
  auto data = std::make_unique<TMainData>(ctx.app.config, ctx.app.log, ctx.app.ports);
  std::string errorMsg;
  if (!data->OpenDataAccess(errorMsg)) {
    Fail(ctx, errorMsg);
    return nullptr;
  }
  return data;
}

}  // namespace albumist::tool

namespace albumist {
namespace {

std::string OwnFolder(const char* argv0) {
  std::error_code ec;
  // On Linux this link gives the running executable; if it cannot be read, argv0 made absolute is
  // used instead.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  return exe.parent_path().string();
}

void PrintHelp(std::ostream& out) {
  out << "usage: albumist-tool [--program-folder DIR] COMMAND [ARG ...]\n\ncommands:\n";
  // Sorts a copy, so the table itself keeps registration order.
  auto commands = albumist::tool::Commands();
  std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const auto& c : commands) out << "  " << c.name << " " << c.usage << "\n";
}

int Main(int argc, char** argv) {
  // Model classes are registered first so that lookups by class name, as in xml-normalize, can
  // find them.
  albumist::RegisterModelClasses();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string programFolder = OwnFolder(argv[0]);
  // --program-folder is recognised only as the very first argument.
  if (args.size() >= 2 && args[0] == "--program-folder") {
    programFolder = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    // With no command at all, help goes to stderr with exit 1; an explicit --help or -h goes to
    // stdout with exit 0.
    PrintHelp(args.empty() ? std::cerr : std::cout);
    return args.empty() ? 1 : 0;
  }
  programFolder = albumist::WithTrailingSlash(std::filesystem::absolute(programFolder).string());
  for (const auto& command : albumist::tool::Commands()) {
    if (command.name != args[0]) continue;
    // The AppContext is built only for a matched command, so help and unknown commands never
    // create one.
    albumist::AppContext app(programFolder);
    albumist::tool::Context ctx{app, {args.begin() + 1, args.end()}, std::cout, std::cerr};
    try {
      return command.run(ctx);
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      return 1;
    }
  }
  std::cerr << "unknown command: " << args[0] << "\n";
  PrintHelp(std::cerr);
  return 1;
}

}  // namespace
}  // namespace albumist

int main(int argc, char** argv) { return albumist::Main(argc, argv); }
