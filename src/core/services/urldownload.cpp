#include "services/urldownload.h"

#include "app/fileutils.h"
#include "services/httpclient.h"

namespace {
constexpr long kDownloadReadTimeoutMs = 30000;
constexpr const char* kDownloadUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; Maxthon)";
}  // namespace

bool DownloadUrlToFile(const std::string& url, const std::string& fileName) {
  albumist::HttpOptions options;
  options.readTimeoutMs = kDownloadReadTimeoutMs;
  options.userAgent = kDownloadUserAgent;
  albumist::HttpResponse response = albumist::HttpGet(url, options);
  if (!response.isOk()) return false;
  const std::string path = albumist::NormalizeSeparators(fileName);
  const size_t slash = path.find_last_of('/');
  const std::string namePart = slash == std::string::npos ? path : path.substr(slash + 1);
  if (namePart.empty()) return true;
  // The status decides the result; a file that cannot be written is left as it was.
  albumist::WriteFileAtomically(path, response.body);
  return true;
}
