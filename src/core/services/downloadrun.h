#pragma once
// The download dialog's engine: splits the tasks among up to ten workers, counts their reports
// on the main thread, and writes the failures to downError.txt whenever it closes.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/appcontext.h"
#include "foundation/backgroundworker.h"
#include "services/downloadthread.h"

namespace albumist {

inline constexpr const char* kDownloadCaption = "素材下载";
inline constexpr const char* kDownloadingPrompt = "正在下载素材中......";
inline constexpr const char* kDownloadDonePrompt = "下载完成";
inline constexpr const char* kDownloadErrorFile = "downError.txt";
inline constexpr int kDownloadWorkers = 10;

// Task indexes per worker: ten batches of count/10 consecutive tasks, the last one also taking
// the count%10 remaining tasks from the end of the list backwards. Empty batches get no worker,
// so fewer than ten tasks all run on the last worker, in reverse order.
std::vector<std::vector<size_t>> SplitIntoBatches(size_t taskCount);

class DownloadRun {
 public:
  // `files` must outlive the run.
  DownloadRun(const AppContext& app, const std::vector<TDownLoadTask>& files);
  // Stops the workers (a transfer in progress is cut off) and waits for them.
  ~DownloadRun();
  DownloadRun(const DownloadRun&) = delete;
  DownloadRun& operator=(const DownloadRun&) = delete;

  // Shows the dialog until every task has reported (true, whether done or failed) or the user
  // cancelled (false).
  bool Execute();
  int DoneCount() const;
  int FailedCount() const;

 private:
  void Start();
  void OnReport(const TDownLoadBackEvent& event);
  void Cancel();
  void Close(bool success);
  void WriteErrorFile(const std::vector<std::string>& errors) const;

  const AppContext& app;
  const std::vector<TDownLoadTask>& files;
  std::unique_ptr<ModalProgress> dialog;
  std::vector<std::unique_ptr<BackgroundWorker>> workers;  // main thread only

  // Reports run on the main thread, or on the workers when the program has no event loop.
  mutable std::mutex mutex;
  std::vector<std::string> ErrorList;
  int FSuccessCount = 0;
  int FFailCount = 0;
  bool FCancel = false;
  bool closed = false;
  bool succeeded = false;
};

}  // namespace albumist
