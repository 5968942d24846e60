#include "services/downloadthread.h"

#include <filesystem>
#include <system_error>

#include "app/digest.h"
#include "app/fileutils.h"
#include "app/fonts.h"
#include "app/textutils.h"

namespace albumist {
namespace {

namespace fs = std::filesystem;

TDownLoadBackEvent Failed(const std::string& url, const std::string& message) { return {0, url, message}; }

// GET into a temporary file beside `localFile`, renamed over it on a complete 200 answer.
bool FetchToFile(HttpSession& session, const std::string& url, const std::string& localFile, std::string& errorMsg) {
  const std::string partial = localFile + ".~" + NewGuidKey();
  HttpOptions options;
  options.readTimeoutMs = kDownloadReadTimeoutMs;
  options.userAgent = kDownloadUserAgent;
  options.followRedirects = true;
  const HttpResponse response = session.GetToFile(url, partial, options);
  std::error_code ec;
  if (!response.IsOk()) {
    fs::remove(partial, ec);
    errorMsg = response.Answered() ? "HTTP " + std::to_string(response.status) : response.errorMsg;
    return false;
  }
  fs::rename(partial, localFile, ec);
  if (ec) {
    fs::remove(partial, ec);
    errorMsg = "cannot rename into " + localFile;
    return false;
  }
  return true;
}

}  // namespace

TDownLoadBackEvent DownloadOneTask(const TGlobalInfo& info, const DayLog& log, HttpSession& session,
                                   const TDownLoadTask& task) {
  DownloadTarget target;
  std::string reason;
  if (!ResolveDownloadTask(info, task, target, reason)) {
    WriteLog(log, "下载文件被拒绝，原因：" + reason);
    return Failed(target.url, FillTemplate("下载文件[%s]失败", {task.FileName}));
  }
  // Worker threads create the folders themselves: the file system needs no main thread.
  const std::string folder = fs::path(target.localFile).parent_path().string();
  if (!EnsureFolder(folder)) return Failed(target.url, FillTemplate("本地创建目录[%s]失败", {folder}));
  if (!target.name.empty() && !FileExists(target.localFile)) {
    if (!FetchToFile(session, target.url, target.localFile, reason)) {
      WriteLog(log, "下载文件[" + target.url + "]失败，原因：" + reason);
      return Failed(target.url, FillTemplate("下载文件[%s]失败", {target.name}));
    }
  }
  if (task.DownType == kFontFile && !target.name.empty() && FileExists(target.localFile)) InstallFont(target.localFile);
  return {1, target.url, ""};
}

void TDownLoadThread(const TGlobalInfo& info, const DayLog& log, const std::vector<const TDownLoadTask*>& batch,
                     const std::stop_token& stop, const std::function<void(const TDownLoadBackEvent&)>& report) {
  HttpSession session;
  for (const TDownLoadTask* task : batch) {
    if (stop.stop_requested()) return;
    report(DownloadOneTask(info, log, session, *task));
  }
}

}  // namespace albumist
