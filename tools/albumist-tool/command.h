#pragma once
// The tool's command table: every command file registers itself with a static Registration.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/appcontext.h"

namespace albumist {
class TMPersistent;
class TMainData;
}  // namespace albumist

namespace albumist::tool {

struct Context {
  AppContext& app;  // made by main for the program folder
  std::vector<std::string> args;  // the command's own arguments
  std::ostream& out;
  std::ostream& err;
};

// Returns the process exit code.
using CommandFn = std::function<int(Context&)>;

struct Command {
  std::string name;
  std::string usage;  // arguments, for the help text
  CommandFn run;
};

const std::vector<Command>& Commands();

struct Registration {
  Registration(std::string name, std::string usage, CommandFn run);
};

// Writes "usage: albumist-tool NAME USAGE" to err and returns 1.
int UsageError(Context& ctx, const std::string& name);
// Prints message to err and returns 1.
int Fail(Context& ctx, const std::string& message);
// The local database of the program folder, opened; null after printing the error on err.
std::unique_ptr<TMainData> OpenData(Context& ctx);
// Prints the object's stored text under rootName and returns 0; a failed write prints nothing
// to out and returns 1.
int PrintObject(Context& ctx, std::string_view rootName, const TMPersistent& obj);

}  // namespace albumist::tool
