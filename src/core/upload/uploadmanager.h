#pragma once
// The upload task manager's logic, without its window: the task list (Card rows not yet
// uploaded), the queue of cart keys, the four timers' work, the buttons, and the one worker
// it runs at a time. Everything here runs on the manager's main thread; the worker reaches it
// only through the marshalled port inside.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/backgroundworker.h"
#include "foundation/globalinfo.h"
#include "foundation/log.h"
#include "foundation/mainthread.h"
#include "foundation/messageports.h"
#include "store/maindata.h"
#include "upload/uploadtiming.h"
#include "upload/uploadworker.h"

namespace albumist {

inline constexpr const char* kUploadWindowClass = "THttpUploadTaskForm";
inline constexpr const char* kUploadWindowCaption = "上传任务列表";
inline constexpr const char* kStartCaption = "当前任务";
// The copy-data text that only asks the manager to show itself.
inline constexpr const char* kShowWindowText = "0";

// The text of a State value in the task list ("" for a value without one).
std::string UploadStateText(int State);

// What the window shows; each member may be empty (the tool has no window).
struct UploadManagerView {
  std::function<void()> showWindow;       // show when hidden, bring to the front
  std::function<void()> taskListChanged;  // the grid reads TaskRows() again
  std::function<void(const std::string&)> setCaption;
  std::function<void(int)> setProgressMax;
  std::function<void(int)> setProgressPosition;
  std::function<void(bool)> setAttemptRunning;
  std::function<void()> queueEmptied;  // the last queued task has ended
};

struct UploadManagerOptions {
  UploadTiming timing;
  std::string userId;  // FUserID
  std::string ticket;  // FSSOTicketValue
  long photoReadTimeoutMs = 60000;
  std::function<void(const std::string&)> echo;  // worker log lines, also printed
};

class UploadTaskManager {
 public:
  UploadTaskManager(const TGlobalInfo& info, TMainData& data, DayLog log, MessagePorts ports, MainThreadPort mainThread,
                    UploadManagerOptions options, UploadManagerView view = {});
  // Stops a running worker (its transfer ends with the process, as the window's close does).
  ~UploadTaskManager();
  UploadTaskManager(const UploadTaskManager&) = delete;
  UploadTaskManager& operator=(const UploadTaskManager&) = delete;

  // Opens the task list; a failure is shown and leaves the list empty.
  void OpenTaskList();
  void RefreshTaskList();
  void AddTask(const std::string& RARID);
  void SetTaskState(const std::string& RARID, int State);
  // A text from the design client: "0" shows the window, anything else is a cart key.
  void ReceiveText(const std::string& text);

  void TimerAction();
  void TimerGetCanUploadWork();
  void TimerAutoUpload();
  void TimerRefreshOrder();

  void BtnUploadClick();
  void BtnDeleteClick();
  void BtnAbortClick() { AbortTransferAll = true; }

  const std::vector<CardRow>& TaskRows() const { return taskRows; }
  int CurrentRow() const { return currentRow; }
  void SetCurrentRow(int row);
  // Nothing queued and no worker running.
  bool Idle() const { return uploadList.empty() && !IsTransfer; }

  std::vector<std::string> uploadList;
  bool IsTransfer = false;
  bool NeedRefreshData = false;
  std::atomic<bool> AbortTransferAll{false};
  int FTryTransfterCount = 0;

 private:
  class WorkerPort;
  bool InQueue(const std::string& RARID) const;
  void EndTask(const std::string& RARID);
  void StartWorker(const CardRow& row);

  const TGlobalInfo& info;
  TMainData& data;
  DayLog log;
  MessagePorts ports;
  MainThreadPort mainThread;
  UploadManagerOptions options;
  UploadManagerView view;
  std::vector<CardRow> taskRows;
  int currentRow = -1;
  std::unique_ptr<BackgroundWorker> worker;  // last: stopped before the rest goes
};

}  // namespace albumist
