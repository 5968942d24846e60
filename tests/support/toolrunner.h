#pragma once
// Runs the built albumist-tool (or another program) as its own process and captures what it prints.
#include <string>
#include <vector>

namespace albumist::test {

struct ToolResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Path of the tool in the build's bin folder.
std::string ToolPath();
bool ToolIsBuilt();
// Each argument is passed as one word; `input` is fed to standard input.
ToolResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input = "");
// RunProgram on the tool.
ToolResult RunTool(const std::vector<std::string>& args, const std::string& input = "");

}  // namespace albumist::test
