/*
 * Picks the start mode from the first command-line argument; an empty list or any other word
 * selects the design client.
 */
#include "foundation/runmode.h"

#include "foundation/textutils.h"

namespace albumist {

RunMode SelectRunMode(const std::vector<std::string>& arguments) {
  if (!arguments.empty() && EqualsIgnoreCaseAscii(arguments.front(), "UPLOAD")) return RunMode::UploadManager;
  return RunMode::DesignClient;
}

}  // namespace albumist
