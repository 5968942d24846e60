#include "services/urldownload.h"

#include "app/fileutils.h"
#include "services/httpclient.h"

namespace albumist {

namespace {
constexpr long kDownloadReadTimeoutMs = 30000;
constexpr const char* kDownloadUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; Maxthon)";
}  // namespace

bool DownloadUrlToFile(const std::string& url, const std::string& fileName, std::string& errorMsg) {
  const std::string path = albumist::NormalizeSeparators(fileName);
  const size_t slash = path.find_last_of('/');
  const std::string namePart = slash == std::string::npos ? path : path.substr(slash + 1);
  if (namePart.empty()) return true;  // nothing to store, so nothing to fetch

  albumist::HttpOptions options;
  options.readTimeoutMs = kDownloadReadTimeoutMs;
  options.userAgent = kDownloadUserAgent;
  albumist::HttpResponse response = albumist::HttpGet(url, options);
  if (!response.Answered()) {
    errorMsg = url + ": " + response.errorMsg;
    return false;
  }
  if (response.status != 200) {
    errorMsg = url + ": HTTP status " + std::to_string(response.status);
    return false;
  }
  std::string writeError;
  if (!albumist::WriteFileAtomically(path, response.body, writeError)) {
    errorMsg = url + ": " + writeError;
    return false;
  }
  return true;
}

}  // namespace albumist
