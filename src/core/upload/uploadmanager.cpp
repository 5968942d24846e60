/*
 * Keeps the upload manager's state on one thread: the task list of card rows, the queue of cart
 * keys and the running-transfer flag. Keys enter the queue from the client's text, the listing
 * timers and the upload button. TimerAction takes the head of the queue, finds its row and starts
 * one background worker. The worker's calls come back through WorkerPort, and its EndTask frees
 * the slot for the next tick. State changes from the worker only mark the list stale, and the next
 * action tick reloads it.
 */
#include "upload/uploadmanager.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "foundation/fileutils.h"
#include "foundation/textutils.h"
#include "store/cardremoval.h"

namespace albumist {

std::string UploadStateText(int State) {
  switch (State) {
    case kStateNotUploaded: return "未上传";
    case kStateUploaded: return "上传成功";
    case kStateUploading: return "上传中";
    case kStateCancelled: return "上传取消";
    case kStateFailed: return "上传失败";
    // A State value without a text of its own shows as an empty cell.
    default: return "";
  }
}

// Carries the worker's calls to the manager's thread and waits for each, so they happen in
// order and the manager's fields are only ever touched there. A stop (the manager going away)
// ends the wait; a call still queued then is dropped.
class UploadTaskManager::WorkerPort : public UploadTaskPort {
 public:
  WorkerPort(UploadTaskManager& manager, const JobLink& job) : manager(manager), job(job) {}

  // The abort flag is atomic, so the worker reads it directly without a round trip to the
  // manager's thread.
  bool AbortRequested() override { return manager.AbortTransferAll.load(); }
  int TryCount() override {
    int count = 0;
    // Even a read goes through Call, so the counter is touched only on the manager's thread.
    Call([&] { count = manager.FTryTransfterCount; });
    return count;
  }
  void SetTryCount(int count) override { Call([this, count] { manager.FTryTransfterCount = count; }); }
  void SetTaskState(const std::string& RARID, int State) override {
    Call([this, RARID, State] { manager.SetTaskState(RARID, State); });
  }
  void ServerWorkUploadFlagAdd(const std::string& ServerWorkId) override {
    Call([this, ServerWorkId] { manager.data.ServerWorkUploadFlagAdd(ServerWorkId); });
  }
  void EndTask(const std::string& RARID) override { Call([this, RARID] { manager.EndTask(RARID); }); }
  void SetCaption(const std::string& text) override {
    Call([this, text] {
      if (manager.view.setCaption) manager.view.setCaption(text);
    });
  }
  void SetProgressMax(int max) override {
    Call([this, max] {
      if (manager.view.setProgressMax) manager.view.setProgressMax(max);
    });
  }
  void SetProgressPosition(int position) override {
    Call([this, position] {
      if (manager.view.setProgressPosition) manager.view.setProgressPosition(position);
    });
  }
  void SetAttemptRunning(bool running) override {
    Call([this, running] {
      if (manager.view.setAttemptRunning) manager.view.setAttemptRunning(running);
    });
  }

 private:
  void Call(std::function<void()> fn) {
    const MainThreadPort& main = manager.mainThread;
    // Without a poster, or when the caller is already the manager's thread, the call runs inline.
    // Posting and waiting there would block on work that only this thread can run.
    if (!main.Poster() || main.IsMainThread()) {
      fn();
      return;
    }
    struct Completion {
      std::mutex mutex;
      std::condition_variable_any done;
      bool finished = false;
    };
    // The completion is shared with the posted call, so it still exists when the call runs after
    // this wait has already ended on a stop.
    auto completion = std::make_shared<Completion>();
    job.PostResult([fn = std::move(fn), completion] {
      fn();
      std::lock_guard lock(completion->mutex);
      completion->finished = true;
      completion->done.notify_all();
    });
    std::unique_lock lock(completion->mutex);
    // Returns when the call has run or a stop is requested. After a stop the call's effect is
    // missing, so for example TryCount returns 0.
    completion->done.wait(lock, job.Stop(), [&] { return completion->finished; });
  }

  UploadTaskManager& manager;
  const JobLink& job;
};

UploadTaskManager::UploadTaskManager(const TGlobalInfo& info, TMainData& data, DayLog log, MessagePorts ports,
                                     MainThreadPort mainThread, UploadManagerOptions options, UploadManagerView view)
    : info(info),
      data(data),
      log(std::move(log)),
      ports(std::move(ports)),
      mainThread(std::move(mainThread)),
      options(std::move(options)),
      view(std::move(view)) {}

// Releasing the worker explicitly puts it ahead of the destruction of every other member.
UploadTaskManager::~UploadTaskManager() { worker.reset(); }

void UploadTaskManager::OpenTaskList() {
  std::string errorMsg;
  std::vector<CardRow> rows;
  // When listing fails, the warning is shown and the list is emptied, which leaves currentRow at
  // -1.
  if (!data.ListCards(CardSelection::TaskList, rows, errorMsg)) {
    ShowWarning(ports, errorMsg);
    rows.clear();
  }
  // The selection stays on the same entry where it can.
  const std::string selected =
      currentRow >= 0 && currentRow < static_cast<int>(taskRows.size()) ? taskRows[currentRow].RARID : "";
  taskRows = std::move(rows);
  currentRow = taskRows.empty() ? -1 : 0;
  for (size_t i = 0; i < taskRows.size(); ++i)
    if (taskRows[i].RARID == selected) currentRow = static_cast<int>(i);
  if (view.taskListChanged) view.taskListChanged();
}

void UploadTaskManager::RefreshTaskList() {
  NeedRefreshData = false;
  OpenTaskList();
}

void UploadTaskManager::SetCurrentRow(int row) {
  // -1 (no selection) is accepted. Any other out-of-range value is ignored and keeps the current
  // selection.
  if (row >= -1 && row < static_cast<int>(taskRows.size())) currentRow = row;
}

bool UploadTaskManager::InQueue(const std::string& RARID) const {
  return std::find(uploadList.begin(), uploadList.end(), RARID) != uploadList.end();
}

void UploadTaskManager::AddTask(const std::string& RARID) {
  // A duplicate key is not queued twice, but the list is still reloaded and the window still
  // shown.
  if (!InQueue(RARID)) uploadList.push_back(RARID);
  RefreshTaskList();
  if (view.showWindow) view.showWindow();
}

void UploadTaskManager::SetTaskState(const std::string& RARID, int State) {
  // Only marks the list stale. The next TimerAction reloads it once, not on every call from the
  // worker.
  data.SetUploadState(RARID, State);
  NeedRefreshData = true;
}

void UploadTaskManager::ReceiveText(const std::string& text) {
  if (text == kShowWindowText) {
    if (view.showWindow) view.showWindow();
    return;
  }
  AddTask(text);
}

void UploadTaskManager::EndTask(const std::string& RARID) {
  uploadList.erase(std::remove(uploadList.begin(), uploadList.end(), RARID), uploadList.end());
  // Clears the transfer flag even when the key had already left the queue, so the next action tick
  // can start another worker.
  IsTransfer = false;
  if (uploadList.empty() && view.queueEmptied) view.queueEmptied();
}

void UploadTaskManager::TimerAction() {
  // Reloading first lets the lookup below see the states the worker has written.
  if (NeedRefreshData) RefreshTaskList();
  // Returns while a worker runs, so only one transfer happens at a time.
  if (uploadList.empty() || IsTransfer || taskRows.empty()) return;
  const std::string head = uploadList.front();
  auto row = std::find_if(taskRows.begin(), taskRows.end(), [&](const CardRow& r) { return r.RARID == head; });
  if (row == taskRows.end() || !IsUploadableEntry(*row)) {
    // Deleted, uploaded meanwhile, or with ids that would leave
    // the cart folder: it goes, so that the entries behind it are not held up.
    WriteLog(log, "上传队列：跳过不在任务列表中或编号无效的作品 " + head);
    // Only the head is dropped per tick. With the default 3000 ms interval, three stale keys take
    // three ticks, about 9 s, to clear.
    uploadList.erase(uploadList.begin());
    return;
  }
  // The selection follows the entry being uploaded.
  currentRow = static_cast<int>(row - taskRows.begin());
  IsTransfer = true;
  StartWorker(*row);
}

void UploadTaskManager::StartWorker(const CardRow& row) {
  worker.reset();  // the previous worker has ended its task; let its thread go
  UploadWorkerOptions workerOptions;
  workerOptions.timing = options.timing;
  workerOptions.userId = options.userId;
  workerOptions.ticket = options.ticket;
  workerOptions.photoReadTimeoutMs = options.photoReadTimeoutMs;
  workerOptions.echo = options.echo;
  // The row is captured by value, so later reloads of taskRows do not change what the worker
  // uploads.
  worker = std::make_unique<BackgroundWorker>(
      "TUploadThread", log, mainThread,
      [this, row, workerOptions = std::move(workerOptions)](const JobLink& job) {
        WorkerPort port(*this, job);
        TUploadThread thread(info, log, workerOptions, port);
        thread.UploadWork(row, job.Stop());
      });
}

void UploadTaskManager::TimerGetCanUploadWork() {
  std::vector<CardRow> rows;
  std::string errorMsg;
  // A failed or empty listing does nothing, and the window is not shown.
  if (!data.ListCards(CardSelection::CanUpload, rows, errorMsg) || rows.empty()) return;
  if (view.showWindow) view.showWindow();
  for (const CardRow& row : rows) {
    // A failed takeover is only logged. The key is queued anyway.
    if (!data.TakeOverUploadTask(row.ServerWorkId, errorMsg)) WriteLog(log, "TakeOverUploadTask: " + errorMsg);
    AddTask(row.RARID);
  }
  RefreshTaskList();
}

void UploadTaskManager::TimerAutoUpload() {
  std::vector<CardRow> rows;
  std::string errorMsg;
  if (!data.ListCards(CardSelection::AutoUpload, rows, errorMsg) || rows.empty()) return;
  if (view.showWindow) view.showWindow();
  for (const CardRow& row : rows) {
    // Only rows whose uploadflag is -1 are taken over. The others are queued as they are.
    if (row.uploadflag == -1 && !data.TakeOverUploadTask(row.ServerWorkId, errorMsg))
      WriteLog(log, "TakeOverUploadTask: " + errorMsg);
    AddTask(row.RARID);
  }
}

void UploadTaskManager::TimerRefreshOrder() {
  std::vector<CardRow> rows;
  std::string errorMsg;
  if (!data.ListCards(CardSelection::NotUploaded, rows, errorMsg)) return;
  // Scans only when the not-uploaded listing has more rows than the task list. For example, 5 rows
  // against 5 task rows returns at once.
  if (rows.size() <= taskRows.size()) return;
  for (const CardRow& row : rows) {
    if (row.State != kStateNotUploaded || InQueue(row.RARID)) continue;
    // The client stopped between saving it to the cart and handing it over. Taken over here it
    // joins the task list and uploads; merely queued, the action tick would drop it and the next
    // refresh queue it (and raise the window) again.
    if (row.uploadflag == kUploadFlagNotQueued && !data.TakeOverUploadTask(row.ServerWorkId, errorMsg)) {
      WriteLog(log, "TakeOverUploadTask: " + errorMsg);
      continue;
    }
    AddTask(row.RARID);
  }
}

void UploadTaskManager::BtnUploadClick() {
  // The key is only queued here. No upload starts until the next action tick finds it at the head
  // of the queue.
  WriteLog(log, "0， count:" + std::to_string(taskRows.size()));
  if (taskRows.empty() || currentRow < 0) return;
  WriteLog(log, "1");
  const std::string& key = taskRows[currentRow].RARID;
  WriteLog(log, "2, RARID:" + key);
  if (!InQueue(key)) uploadList.push_back(key);
  std::string queue;
  for (const auto& k : uploadList) queue += k + "\r\n";
  WriteLog(log, "3, uploadList:" + queue);
  WriteLog(log, "4");
}

void UploadTaskManager::BtnDeleteClick() {
  if (taskRows.empty() || currentRow < 0) return;
  // The row is copied because RefreshTaskList below replaces taskRows, and a reference into it
  // would then point at freed rows.
  const CardRow row = taskRows[currentRow];
  if (!AskYesNo(ports, FillTemplate("确定删除%s吗？", {row.saveName}))) return;
  std::string errorMsg;
  if (!DeleteCardRow(info, row.RARID, errorMsg)) WriteLog(log, "删除购物车作品出错，原因：" + errorMsg);
  RefreshTaskList();
  // The folder is deleted after the refresh, whether or not the row deletion succeeded. It is
  // deleted only for an entry whose ids pass IsUploadableEntry.
  if (IsUploadableEntry(row)) DeleteFolder(EntryCartFolder(info, row), true);
}

}  // namespace albumist
