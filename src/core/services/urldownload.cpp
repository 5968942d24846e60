/*
 * Fetches one URL into a file through a temporary file in the same folder, renaming it into place
 * only after a 200 answer.
 */
#include "services/urldownload.h"

#include <filesystem>
#include <system_error>

#include "foundation/digest.h"
#include "foundation/fileutils.h"

namespace albumist {

bool DownloadUrlToFile(HttpSession& session, const std::string& url, const std::string& fileName,
                       std::string& errorMsg) {
  namespace fs = std::filesystem;
  const std::string path = NormalizeSeparators(fileName);
  const size_t slash = path.find_last_of('/');
  if (FileNameOf(path).empty()) return true;  // nothing to store, so nothing to fetch

  // The check slash > 0 skips a path like "/x.jpg", whose folder is the root; "a/b/c.jpg" makes
  // sure of "a/b".
  if (slash != std::string::npos && slash > 0 && !EnsureFolder(path.substr(0, slash))) {
    errorMsg = url + ": cannot create the folder of " + path;
    return false;
  }
  // A name of its own, so two downloads of the same file never write into one partial file.
  const std::string partial = path + ".~" + NewGuidKey();
  HttpOptions options;
  options.readTimeoutMs = kDownloadReadTimeoutMs;
  options.userAgent = kDownloadUserAgent;
  const HttpResponse response = session.GetToFile(url, partial, options);
  std::error_code ec;
  // Any non-200 answer or transport failure discards the partial file; the remove's own error is
  // ignored.
  if (!response.Answered() || response.status != 200) {
    fs::remove(partial, ec);
    errorMsg = url + ": " + (response.Answered() ? "HTTP status " + std::to_string(response.status) : response.errorMsg);
    return false;
  }
  // Replaces an existing target in one step; the partial file lies in the same folder.
  fs::rename(partial, path, ec);
  if (ec) {
    fs::remove(partial, ec);
    errorMsg = url + ": cannot store " + path + ": " + ec.message();
    return false;
  }
  return true;
}

bool DownloadUrlToFile(const std::string& url, const std::string& fileName, std::string& errorMsg) {
  // A session made for this one download.
  HttpSession session;
  return DownloadUrlToFile(session, url, fileName, errorMsg);
}

}  // namespace albumist
