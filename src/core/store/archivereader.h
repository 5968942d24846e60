#pragma once
// Unpacking a work archive from outside into one folder. Every entry lands under its bare file
// name: folder parts of an entry's name ("../../x", "/etc/x", "C:\x") are dropped, so nothing is
// written outside the folder. Links are never created or followed, and an archive whose entries
// would unpack to more than the limits allow is refused before anything is written.
#include <cstdint>
#include <string>
#include <vector>

namespace albumist {

struct UnpackLimits {
  uint64_t maxTotalBytes = uint64_t(4) << 30;
  uint64_t maxEntries = 20000;
};

enum class UnpackOutcome {
  Complete,    // every file entry unpacked
  Partial,     // some entries were skipped or failed; errorMsg says which and why
  Unreadable,  // not a ZIP archive; nothing was written
  Refused,     // over the limits; nothing was written
};

// Names not flagged as UTF-8 and not valid UTF-8 are read in `legacyCodePage` (archives made on
// older clients). `unpacked` receives the full paths of the files written, in archive order.
// errorMsg: for Refused the customer's text (it names the limit); for Unreadable and Partial the
// technical detail, for the log: the caller tells the customer in its own words.
UnpackOutcome UnpackFlat(const std::string& archive, const std::string& folder, const std::string& legacyCodePage,
                         const UnpackLimits& limits, std::vector<std::string>& unpacked, std::string& errorMsg);

}  // namespace albumist
