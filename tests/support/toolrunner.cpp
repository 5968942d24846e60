/*
 * Builds one shell command line from the program and its arguments, with standard input and
 * standard error redirected to files in a temporary folder. It runs the command through popen,
 * collects standard output from the pipe, then reads the exit status and the error file.
 */
#include "support/toolrunner.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "foundation/fileutils.h"
#include "support/tempdir.h"

namespace albumist::test {
namespace {

// Each word is wrapped in single quotes, and an inner quote becomes '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s' and the shell sees one word.
std::string ShellWord(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string ToolPath() {
#ifdef ALBUMIST_BIN_DIR
  return std::string(ALBUMIST_BIN_DIR) + "/albumist-tool";
#else
  return "albumist-tool";
#endif
}

bool ToolIsBuilt() { return FileExists(ToolPath()); }

ToolResult RunTool(const std::vector<std::string>& args, const std::string& input) {
  return RunProgram(ToolPath(), args, input);
}

ToolResult RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input) {
  TempDir io;
  const std::string inFile = io.Write("stdin", input);
  std::string command = ShellWord(program);
  for (const auto& arg : args) command += " " + ShellWord(arg);
  command += " <" + ShellWord(inFile) + " 2>" + ShellWord(io.File("stderr"));
  ToolResult result;
  FILE* pipe = popen(command.c_str(), "r");
  // If popen fails, the result keeps exitCode -1 and empty outputs.
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  // A process ended by a signal also reports -1, the same as one that could not be started.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The error file is read after pclose, once the process has finished writing it.
  result.err = io.Read("stderr");
  return result;
}

}  // namespace albumist::test
