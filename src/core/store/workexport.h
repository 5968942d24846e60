#pragma once
// The export of a saved work: the work's photos compressed for print, its document, product
// description, template and cover, and an order sheet, packed into one ZIP archive named after
// the order number in a folder the user chose. The import reads the same archive back.
#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "foundation/appcontext.h"
#include "foundation/backgroundworker.h"
#include "foundation/globalinfo.h"
#include "foundation/log.h"
#include "model/workmodel.h"
#include "store/orderdialogvalues.h"
#include "store/workinfo.h"

namespace albumist {

using TExportSetProgress = std::function<void(int iMax, int iPosition, const std::string& prompt)>;
using TExportCallBackEvent = std::function<void(bool ActionSuccess, const std::string& errorMsg)>;

inline constexpr const char* kExportPrompt = "正在导出作品中...";
inline constexpr const char* kExportCompressErrorPrefix = "压缩出错，原因：";
// What the customer is told when the export fails (after "保存失败，原因："); the technical
// detail goes to the day log.
inline constexpr const char* kExportFolderError = "创建目录失败";
inline constexpr const char* kExportUnreadablePrefix = "导出时无法读取作品文件 ";
inline constexpr const char* kExportBadPhotoNamePrefix = "作品中的图片名称无效：";
inline constexpr const char* kExportOrderNoPrefix = "订单号“";
inline constexpr const char* kExportOrderNoSuffix = "”不能用作文件名，请修改订单号";
inline constexpr const char* kExportArchiveWriteError = "导出时无法写入导出文件";
inline constexpr const char* kExportPublishErrorPrefix = "无法把导出文件保存到所选文件夹：";
inline constexpr const char* kExportNoTargetFolder = "没有选择导出文件夹";
inline constexpr const char* kExportStopped = "导出已停止";
inline constexpr const char* kExportFailed = "导出作品出错";
// Entry names of the archive besides the photos and the template.
inline constexpr const char* kOrderSheetName = "备注.txt";
inline constexpr const char* kArchiveKindName = "upgrade.txt";
inline constexpr const char* kArchiveBookName = "book.tyn";

// The sheet "备注.txt": one "label:value" line per field, UTF-8 with byte-order mark, CR LF.
std::string FormatOrderSheet(const ExportOrder& order);
// The order number without the characters a file name cannot hold, followed by ".zip".
std::string ExportArchiveName(const std::string& orderNo);

// Everything the export needs, copied from the current work when it starts, so the worker
// shares nothing with the window that goes on running.
struct ExportJob {
  WorkId workId;
  std::string workFolder;  // with trailing "/"
  int32_t goodType = 0;
  int32_t templateId = 0;
  ExportOrder order;
  std::vector<std::string> photos;  // the document's photo files, each once
  std::string targetFolder;
};
ExportJob ExportJobOf(const TWorkInfo& work, const TBook& saveBook, const std::string& targetFolder);

// The waits between the steps: the product leaves the file system time to settle after each
// compressed photo and before the archive is written; tests and the tool set them to 0.
struct ExportTimings {
  std::chrono::milliseconds photoPause{100};
  std::chrono::milliseconds archivePause{4000};
};

struct ExportRun {
  const TGlobalInfo& info;
  DayLog log;
  ExportTimings timings;
  TExportSetProgress progress;  // called on the exporting thread; may be empty
  std::stop_token stop;
};

enum class ExportOutcome {
  Archive,     // the archive is in the target folder (also for a work without photos)
  PhotoPrint,  // a photo print stages its photos and writes no archive
};

struct ExportResult {
  ExportOutcome outcome = ExportOutcome::Archive;
  std::string archivePath;  // for ExportOutcome::Archive
};

// Runs the whole export on the calling thread. The archive is built in the work's staging
// folder ("UserData/Export/<work id>/"), then copied under a temporary name into the target
// folder and renamed into place, so a failed or stopped export never leaves a half archive
// there. The staging folder is removed once the archive is in place; otherwise it stays until
// the next export of the work replaces it. On failure errorMsg is the customer's text (Chinese)
// and the technical detail is in the day log.
bool ExportWorkArchive(const ExportRun& run, const ExportJob& job, ExportResult& result, std::string& errorMsg);

struct ExportTarget {
  std::string savedir;
  TExportCallBackEvent saveBack;
  TExportSetProgress progressEvent;
  ExportTimings timings;
};

// The export worker: starts at once on its own thread and reports progress (prompt
// "正在导出作品中...") and, exactly once, its completion to the main thread of `app`. The owner
// keeps it until the completion arrives; destroying it earlier stops the export after the step
// in progress and drops what it had still to report.
class TExportThread {
 public:
  TExportThread(const AppContext& app, const TWorkInfo& work, const TBook& saveBook, ExportTarget target);
  ~TExportThread() = default;
  TExportThread(const TExportThread&) = delete;
  TExportThread& operator=(const TExportThread&) = delete;

  // True once the export has ended (its completion may still be queued on the main thread).
  bool Finished() const { return worker.Finished(); }
  void WaitFor() { worker.Join(); }

 private:
  void Execute(const JobLink& link);

  const TGlobalInfo info;  // a snapshot: the worker reads only folders and settings
  const DayLog log;
  const ExportJob job;
  const ExportTarget target;
  BackgroundWorker worker;  // last: starts once every field above is ready
};

}  // namespace albumist
