/*
 * Runs one download dialog. Execute hands Start and Cancel to the dialog; Start gives each batch
 * to a BackgroundWorker, and each task's report is posted through the worker's job to OnReport.
 * Counters, errors and flags share one mutex. Close acts only once, whether reached by the last
 * report, by Cancel or by an empty list.
 */
#include "services/downloadrun.h"

#include "foundation/fileutils.h"
#include "foundation/listfile.h"
#include "foundation/textutils.h"

namespace albumist {

std::vector<std::vector<size_t>> SplitIntoBatches(size_t taskCount) {
  std::vector<std::vector<size_t>> batches(kDownloadWorkers);
  const size_t perBatch = taskCount / kDownloadWorkers;
  // Example: 23 tasks give perBatch 2, so the ten batches hold indexes 0 to 19, and the last then
  // gains 22, 21 and 20.
  for (size_t i = 0; i < batches.size(); ++i)
    for (size_t k = 0; k < perBatch; ++k) batches[i].push_back(i * perBatch + k);
  for (size_t k = 0; k < taskCount % kDownloadWorkers; ++k) batches.back().push_back(taskCount - 1 - k);
  std::erase_if(batches, [](const auto& batch) { return batch.empty(); });
  return batches;
}

DownloadRun::DownloadRun(const AppContext& app, const std::vector<TDownLoadTask>& files)
    : app(app), files(files), dialog(MakeModalProgress(app.progressDialogs)) {}

DownloadRun::~DownloadRun() {
  // Joined before anything a report could touch goes away.
  workers.clear();
}

bool DownloadRun::Execute() {
  dialog->Run(kDownloadCaption, [this] { Start(); }, [this] { Cancel(); });
  std::lock_guard lock(mutex);
  // Holds false unless Close(true) ran.
  return succeeded;
}

int DownloadRun::DoneCount() const {
  std::lock_guard lock(mutex);
  return FSuccessCount;
}

int DownloadRun::FailedCount() const {
  std::lock_guard lock(mutex);
  return FFailCount;
}

void DownloadRun::Start() {
  const int total = static_cast<int>(files.size());
  dialog->Show({total, 0, kDownloadingPrompt});
  // With nothing to fetch, the run succeeds at once and writes an empty error file.
  if (files.empty()) {
    dialog->Show({0, 0, kDownloadDonePrompt});
    Close(true);
    return;
  }
  {
    std::lock_guard lock(mutex);
    if (closed) return;  // cancelled while the dialog came up
  }
  for (const auto& indexes : SplitIntoBatches(files.size())) {
    std::vector<const TDownLoadTask*> batch;
    // Workers hold pointers into files, which is why files must outlive the run.
    for (size_t index : indexes) batch.push_back(&files[index]);
    workers.push_back(std::make_unique<BackgroundWorker>(
        "TDownLoadThread", app.log, app.mainThread, [this, batch = std::move(batch)](const JobLink& job) {
          TDownLoadThread(app.config, app.log, batch, job.Stop(), [this, &job](const TDownLoadBackEvent& event) {
            // The event is copied into the posted closure, so it outlives the worker's call.
            job.PostResult([this, event] { OnReport(event); });
          });
        }));
  }
}

void DownloadRun::OnReport(const TDownLoadBackEvent& event) {
  ProgressState state;
  bool complete = false;
  {
    std::lock_guard lock(mutex);
    // Once cancelled or closed, late reports change neither the counts nor the error list.
    if (FCancel || closed) return;
    if (event.Flag == 1) {
      ++FSuccessCount;
    } else {
      ++FFailCount;
      ErrorList.push_back(FillTemplate("ErrorUrl:%s;ErrorMsg:%s", {event.Url, event.ErrorMsg}) + "\r\n");
    }
    const int reported = FSuccessCount + FFailCount;
    // The run is complete when done plus failed equals the task count, whatever the mix. For
    // example, 23 tasks close after the 23rd report.
    complete = reported == static_cast<int>(files.size());
    state = {static_cast<int>(files.size()), reported, complete ? kDownloadDonePrompt : kDownloadingPrompt};
  }
  // The dialog is updated after the lock is released.
  dialog->Show(state);
  if (complete) Close(true);
}

void DownloadRun::Cancel() {
  {
    std::lock_guard lock(mutex);
    if (closed) return;
    FCancel = true;
  }
  for (auto& worker : workers) worker->RequestStop();
  Close(false);
}

void DownloadRun::Close(bool success) {
  std::vector<std::string> errors;
  {
    std::lock_guard lock(mutex);
    if (closed) return;
    closed = true;
    succeeded = success;
    errors = ErrorList;
  }
  WriteErrorFile(errors);
  dialog->Close();
}

void DownloadRun::WriteErrorFile(const std::vector<std::string>& errors) const {
  const std::string path = app.config.Folders().state + kDownloadErrorFile;
  std::string errorMsg;
  // An empty list still writes an empty file, so an earlier run's failures do not linger.
  if (!WriteFileAtomically(path, errors.empty() ? std::string() : FormatListText(errors), errorMsg))
    WriteLog(app.log, "写入" + path + "失败，原因：" + errorMsg);
}

}  // namespace albumist
