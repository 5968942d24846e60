#pragma once
#include <string>

// One GET of the URL (characters not allowed in a URL percent-encoded first), redirects
// followed, read time-out 30 s. True exactly on status 200; then the body replaces the file
// (atomically) unless the path has no file-name part. Any failure leaves the file as it was.
bool DownloadUrlToFile(const std::string& url, const std::string& fileName);
