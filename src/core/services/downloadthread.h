#pragma once
// The work of one download worker: its batch of tasks, one after the other, on one connection.
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "app/globalinfo.h"
#include "app/log.h"
#include "services/downloadtask.h"
#include "services/httpclient.h"

namespace albumist {

// A worker's report of one task.
struct TDownLoadBackEvent {
  int16_t Flag = 0;  // 1 done, 0 failed
  std::string Url;
  std::string ErrorMsg;  // empty when done
};

inline constexpr const char* kDownloadUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; Maxthon)";
inline constexpr long kDownloadReadTimeoutMs = 30000;

// Fetches one task unless its file is already there. The body lands under a temporary name in
// the target folder and is renamed into place only when complete, so a cut download never
// leaves a file a later run would take as present. A font file is installed once present.
TDownLoadBackEvent DownloadOneTask(const TGlobalInfo& info, const DayLog& log, HttpSession& session,
                                   const TDownLoadTask& task);

// Runs `batch` in order, reporting each task; stops between tasks once `stop` is requested.
void TDownLoadThread(const TGlobalInfo& info, const DayLog& log, const std::vector<const TDownLoadTask*>& batch,
                     const std::stop_token& stop, const std::function<void(const TDownLoadBackEvent&)>& report);

}  // namespace albumist
