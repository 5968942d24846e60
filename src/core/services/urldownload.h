#pragma once
#include <string>

namespace albumist {

// One GET of the URL (characters not allowed in a URL percent-encoded first), redirects
// followed, read time-out 30 s. True exactly on status 200 with the body stored: the body
// replaces the file atomically. A path without a file-name part has nothing to store: true at
// once, without any request. Any failure (network, status, a file that cannot be written) gives
// false with the reason and leaves the file as it was.
bool DownloadUrlToFile(const std::string& url, const std::string& fileName, std::string& errorMsg);

}  // namespace albumist
