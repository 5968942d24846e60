#pragma once
// The work of one download worker: its batch of tasks, one after the other, on one connection.
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "foundation/globalinfo.h"
#include "foundation/log.h"
#include "services/downloadtask.h"
#include "services/httpclient.h"

namespace albumist {

// A worker's report of one task.
struct TDownLoadBackEvent {
  int16_t Flag = 0;  // 1 done, 0 failed
  std::string Url;
  std::string ErrorMsg;  // empty when done
};

// Fetches one task unless its file is already there (DownloadUrlToFile: never a half file). A
// font file is installed once present.
TDownLoadBackEvent DownloadOneTask(const TGlobalInfo& info, const DayLog& log, HttpSession& session,
                                   const TDownLoadTask& task);

// Runs `batch` in order, reporting each task; stops between tasks once `stop` is requested.
void TDownLoadThread(const TGlobalInfo& info, const DayLog& log, const std::vector<const TDownLoadTask*>& batch,
                     const std::stop_token& stop, const std::function<void(const TDownLoadBackEvent&)>& report);

}  // namespace albumist
