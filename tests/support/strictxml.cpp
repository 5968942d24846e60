/*
 * Checks XML documents for well-formedness with Python's expat parser. The documents and a checker
 * script go into a temporary folder, and the parser output is collected through popen.
 */
#include "support/strictxml.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "foundation/fileutils.h"
#include "support/tempdir.h"

namespace albumist::test {

namespace {

// Prints one line for each document that fails to parse, naming it by its index. A run where every
// document parses prints nothing.
constexpr const char* kChecker =
    "import sys, xml.parsers.expat\n"
    "for path in sys.argv[1:]:\n"
    "    parser = xml.parsers.expat.ParserCreate()\n"
    "    try:\n"
    "        with open(path, 'rb') as f: parser.Parse(f.read(), True)\n"
    "    except xml.parsers.expat.ExpatError as e:\n"
    "        print('document %s: %s' % (path.rsplit('/', 1)[-1].split('.')[0], e))\n";

}  // namespace

std::string StrictXmlProblems(const std::vector<std::string>& documents) {
  TempDir dir;
  // Paths are single-quoted in the command below, so the shell does not split them.
  const std::string script = dir.Write("check.py", kChecker);
  // The system's interpreter when there is one: version-manager shims take seconds to start.
  const std::string python = FileExists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  std::string command = python + " '" + script + "'";
  for (size_t i = 0; i < documents.size(); ++i)
    command += " '" + dir.Write(std::to_string(i) + ".xml", documents[i]) + "'";
  // Merges the interpreter's error output into the text that is read back.
  command += " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "cannot start python3";
  std::string out;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  const int status = pclose(pipe);
  // A non-zero exit, such as a missing interpreter or a crashed script, is reported with its
  // output. A clean run returns the script's output, which is empty when every document parsed.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "python3 could not check the documents: " + out;
  return out;
}

}  // namespace albumist::test
