#pragma once
#include <string>

#include "services/httpclient.h"

namespace albumist {

inline constexpr const char* kDownloadUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; Maxthon)";
inline constexpr long kDownloadReadTimeoutMs = 30000;

// One GET of the URL (characters not allowed in a URL percent-encoded first), redirects
// followed, read time-out 30 s. True exactly on status 200 with the body stored: the body
// streams into a temporary file beside the target, renamed over it once complete, so a cut
// transfer never leaves a file a later run would take as present. A path without a file-name
// part has nothing to store: true at once, without any request. Any failure (network, status,
// a file that cannot be written) gives false with the reason and leaves the file as it was.
bool DownloadUrlToFile(HttpSession& session, const std::string& url, const std::string& fileName,
                       std::string& errorMsg);
// The same on a connection of its own.
bool DownloadUrlToFile(const std::string& url, const std::string& fileName, std::string& errorMsg);

}  // namespace albumist
