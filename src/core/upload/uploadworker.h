#pragma once
// The upload worker: one cart entry from its cart folder to the shop. Compresses the photos
// once ("nup.txt" lists the copies), sends them one by one ("cup.txt" lists those the shop
// acknowledged) and reports the work complete; a failed attempt is repeated up to four in all.
//
// Crash safety: a copy is written under a temporary name and renamed, both lists are replaced
// whole, and a photo enters "cup.txt" only after the shop's answer named it. A run killed at
// any moment therefore resends at most the photo that was in flight.
#include <functional>
#include <stop_token>
#include <string>

#include "foundation/globalinfo.h"
#include "foundation/log.h"
#include "imaging/imageheader.h"
#include "store/maindata.h"
#include "upload/uploadtiming.h"

namespace albumist {

inline constexpr const char* kUploadPath = "/PicInterFace/ClientPhotoUpload.aspx";
inline constexpr const char* kSendListName = "nup.txt";
inline constexpr const char* kSentListName = "cup.txt";
inline constexpr const char* kCompressFolderName = "Compress";
inline constexpr int kMaxUploadAttempts = 4;
inline constexpr int kMaxPhotoTries = 5;

inline constexpr const char* kFolderError = "创建本地目录失败！";
inline constexpr const char* kCompressError = "压缩出错";
inline constexpr const char* kCancelledError = "操作被取消";
inline constexpr const char* kIdleCaption = "当前上传任务";

// State values of a Card row.
enum UploadState { kStateFailed = -1, kStateNotUploaded = 0, kStateUploaded = 1, kStateUploading = 2, kStateCancelled = 3 };

// What the worker changes in its manager. The worker calls these from its own thread; the
// manager carries each out on its thread, in the order of the calls.
class UploadTaskPort {
 public:
  virtual ~UploadTaskPort() = default;
  virtual bool AbortRequested() = 0;  // AbortTransferAll
  virtual int TryCount() = 0;         // FTryTransfterCount
  virtual void SetTryCount(int count) = 0;
  virtual void SetTaskState(const std::string& RARID, int State) = 0;
  virtual void ServerWorkUploadFlagAdd(const std::string& ServerWorkId) = 0;
  // The task is over: its key leaves the queue and IsTransfer is cleared.
  virtual void EndTask(const std::string& RARID) = 0;
  virtual void SetCaption(const std::string& text) = 0;
  virtual void SetProgressMax(int max) = 0;
  virtual void SetProgressPosition(int position) = 0;
  // Upload and Delete off and Abort on while an attempt runs, the other way round after it.
  virtual void SetAttemptRunning(bool running) = 0;
};

struct UploadWorkerOptions {
  UploadTiming timing;
  std::string userId;  // FUserID
  std::string ticket;  // FSSOTicketValue
  // Longest wait for the shop's next bytes while a photo is posted.
  long photoReadTimeoutMs = 60000;
  // Every line the worker logs also goes here (the support tool prints them).
  std::function<void(const std::string&)> echo;
};

class TUploadThread {
 public:
  TUploadThread(const TGlobalInfo& info, DayLog log, UploadWorkerOptions options, UploadTaskPort& port);

  // Runs every attempt of the entry; returns when the task is over or a stop was requested.
  void UploadWork(const CardRow& entry, std::stop_token stop = {});

  // The reduced copies made once, then each one sent that "cup.txt" does not hold.
  bool PackAndSendPhotos(const CardRow& entry, const std::string& storePattern, std::stop_token stop,
                         std::string& errorMsg);
  // One photo, up to five tries.
  bool SendPhotoFile(const std::string& storePattern, const std::string& path, std::stop_token stop,
                     std::string& errorMsg);

 private:
  void Log(const std::string& line);
  bool Compress(const CardRow& entry, const std::string& photoFolder, const std::string& copyFolder,
                std::vector<std::string>& sendList, std::stop_token stop, std::string& errorMsg);

  const TGlobalInfo& info;
  DayLog log;
  UploadWorkerOptions options;
  UploadTaskPort& port;
};

// The largest photo the work shows, from its "book.xml": edit size / Scale, the width halved for
// a photo book, rounded to the nearest integer (halves to even); 0 x 0 when unknown.
WorkPixelSize GetWorkPixelSize(const TGlobalInfo& info, const std::string& workIdText);

// "yyyy-mm-dd-HH" of the entry's lastEditTime ("YYYY-MM-DD HH:MM:SS").
std::string StorePatternOf(const std::string& lastEditTime);

// A row whose ids would put its cart folder anywhere but below the cart root is refused.
bool IsUploadableEntry(const CardRow& entry);

// FCardRoot of the entry (work id and cart key), with trailing "/"; empty for an entry that is
// not uploadable.
std::string EntryCartFolder(const TGlobalInfo& info, const CardRow& entry);

}  // namespace albumist
