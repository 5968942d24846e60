/*
 * Carries out one worker's batch. Each task is resolved, its folder is created, its file is
 * fetched if missing, and the task is reported done or failed; font files are then installed. One
 * HttpSession serves the whole batch, so its connections are reused.
 */
#include "services/downloadthread.h"

#include <filesystem>

#include "foundation/fileutils.h"
#include "foundation/fonts.h"
#include "foundation/textutils.h"
#include "services/urldownload.h"

namespace albumist {
namespace {

namespace fs = std::filesystem;

TDownLoadBackEvent Failed(const std::string& url, const std::string& message) { return {0, url, message}; }

}  // namespace

TDownLoadBackEvent DownloadOneTask(const TGlobalInfo& info, const DayLog& log, HttpSession& session,
                                   const TDownLoadTask& task) {
  DownloadTarget target;
  std::string reason;
  if (!ResolveDownloadTask(info, task, target, reason)) {
    WriteLog(log, "下载文件被拒绝，原因：" + reason);
    // The reason goes only to the log. The report carries a generic message, with whatever address
    // was set before the refusal.
    return Failed(target.url, FillTemplate("下载文件[%s]失败", {task.FileName}));
  }
  // Worker threads create the folders themselves: the file system needs no main thread.
  const std::string folder = fs::path(target.localFile).parent_path().string();
  if (!EnsureFolder(folder)) return Failed(target.url, FillTemplate("本地创建目录[%s]失败", {folder}));
  // A file already on disk, or an empty name, counts as done with no request.
  if (!target.name.empty() && !FileExists(target.localFile)) {
    if (!DownloadUrlToFile(session, target.url, target.localFile, reason)) {
      WriteLog(log, "下载文件失败，原因：" + reason);
      return Failed(target.url, FillTemplate("下载文件[%s]失败", {target.name}));
    }
  }
  // Installs the font whether it was fetched now or was already present.
  if (task.DownType == kFontFile && !target.name.empty() && FileExists(target.localFile)) InstallFont(target.localFile);
  return {1, target.url, ""};
}

void TDownLoadThread(const TGlobalInfo& info, const DayLog& log, const std::vector<const TDownLoadTask*>& batch,
                     const std::stop_token& stop, const std::function<void(const TDownLoadBackEvent&)>& report) {
  HttpSession session;
  for (const TDownLoadTask* task : batch) {
    // Once a stop is requested, the remaining tasks are neither run nor reported.
    if (stop.stop_requested()) return;
    report(DownloadOneTask(info, log, session, *task));
  }
}

}  // namespace albumist
