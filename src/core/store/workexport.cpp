#include "store/workexport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <unordered_set>

#include "app/digest.h"
#include "app/fileutils.h"
#include "app/goodtypes.h"
#include "app/listfile.h"
#include "app/safenames.h"
#include "app/textutils.h"
#include "imaging/imageheader.h"
#include "imaging/imageroutines.h"
#include "store/maindata.h"
#include "store/workfiles.h"

namespace albumist {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCompressFolderName = "Compress";
constexpr const char* kStoppedMessage = "the export was stopped";

bool Fail(std::string& errorMsg, const std::string& message) {
  errorMsg = message;
  return false;
}

// One archive being written; discarded unless closed, so a failure leaves no archive behind.
class ZipWriter {
 public:
  ZipWriter() = default;
  ~ZipWriter() {
    if (archive) zip_discard(archive);
  }
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  bool Create(const std::string& path, std::string& errorMsg) {
    int code = 0;
    archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive) return true;
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    errorMsg = "cannot create the archive " + path + ": " + zip_error_strerror(&error);
    zip_error_fini(&error);
    return false;
  }

  // Adds the file under a bare entry name flagged as UTF-8, so "备注.txt" reads back everywhere.
  // Photos are stored as they are: deflating a JPEG gains nothing.
  bool Add(const std::string& file, const std::string& entryName, bool store, std::string& errorMsg) {
    if (!FileExists(file)) return Fail(errorMsg, "cannot add " + file + " to the archive: the file is missing");
    zip_source_t* source = zip_source_file(archive, file.c_str(), 0, 0);
    if (!source) return Fail(errorMsg, "cannot add " + file + " to the archive: " + zip_strerror(archive));
    zip_int64_t index = zip_file_add(archive, entryName.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(source);
      return Fail(errorMsg, "cannot add " + entryName + " to the archive: " + zip_strerror(archive));
    }
    if (store) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    return true;
  }

  bool Close(std::string& errorMsg) {
    if (zip_close(archive) == 0) {
      archive = nullptr;
      return true;
    }
    errorMsg = std::string("cannot write the archive: ") + zip_strerror(archive);
    zip_discard(archive);
    archive = nullptr;
    return false;
  }

 private:
  zip_t* archive = nullptr;
};

class ProgressCounter {
 public:
  ProgressCounter(const TExportSetProgress& sink, int max) : sink(sink), max(max) {}
  void Report() const {
    if (sink) sink(max, position, kExportPrompt);
  }
  void Advance() {
    ++position;
    Report();
  }

 private:
  const TExportSetProgress& sink;
  const int max;
  int position = 0;
};

// Waits, but returns at once when the export is asked to stop.
void Pause(std::chrono::milliseconds duration, const std::stop_token& stop) {
  if (duration.count() <= 0) return;
  std::mutex mutex;
  std::condition_variable_any never;
  std::unique_lock lock(mutex);
  never.wait_for(lock, stop, duration, [] { return false; });
}

bool CopyInto(const std::string& from, const std::string& to, std::string& errorMsg) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) return Fail(errorMsg, "cannot copy " + from + " to " + to + ": " + ec.message());
  return true;
}

// Copies the built archive under a temporary name beside its final place and renames it there:
// the user's folder shows the archive complete or not at all, and an older archive of that name
// stays until the new one is whole.
bool PublishArchive(const std::string& built, const std::string& target, std::string& errorMsg) {
  std::string temporary = target + ".tmp-XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) return Fail(errorMsg, "cannot write into the folder of " + target + ": " + std::strerror(errno));
  ::close(fd);
  std::error_code ec;
  fs::copy_file(built, temporary, fs::copy_options::overwrite_existing, ec);
  if (!ec) {
    fd = ::open(temporary.c_str(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) ec = std::error_code(errno, std::generic_category());
    if (fd >= 0) ::close(fd);
  }
  if (!ec) {
    ::chmod(temporary.c_str(), 0644);
    fs::rename(temporary, target, ec);
  }
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return Fail(errorMsg, "cannot write " + target + ": " + ec.message());
  }
  return true;
}

// The staged photos in archive order: names with ".jpg", then ".png", then ".jpeg" (any letter
// case), each group by name; a name that matches two groups is taken once, at its first.
std::vector<std::string> StagedPhotoNames(const std::string& folder) {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const char* extension : {".jpg", ".png", ".jpeg"}) {
    std::vector<std::string> found;
    FindFilesContaining(folder, extension, found);
    std::sort(found.begin(), found.end());
    for (const std::string& path : found) {
      std::string name = fs::path(path).filename().string();
      if (seen.insert(name).second) names.push_back(std::move(name));
    }
  }
  return names;
}

// The camera orientation of a photo: the entry of "Orientation.txt" beside the first reduced
// copy that names it; "1" (upright) when there is none.
std::string OrientationOf(const PhotoLists& lists, const std::string& photoName) {
  int index = IndexOfContaining(lists.imported, photoName);
  if (index < 0 || static_cast<size_t>(index) >= lists.orientation.size()) return "1";
  return lists.orientation[static_cast<size_t>(index)].empty() ? "1" : lists.orientation[static_cast<size_t>(index)];
}

}  // namespace

std::string FormatOrderSheet(const ExportOrder& order) {
  std::vector<std::string> lines = {
      "订单号:" + order.orderNo, "会员名称:" + order.memberName, "真实性名:" + order.realName,
      "电话:" + order.tel,       "QQ:" + order.qq,               "旺旺:" + order.ww,
      "收货地址:" + order.address, "规格:" + order.sizeName,      "作品名称:" + order.workName,
  };
  // The remark is typed in several lines: each becomes a line of the sheet, ended by CR LF.
  std::vector<std::string> remark = ParseListText(order.remark);
  lines.push_back("备注:" + (remark.empty() ? std::string() : remark.front()));
  for (size_t i = 1; i < remark.size(); ++i) lines.push_back(remark[i]);
  return FormatListText(lines);
}

std::string ExportArchiveName(const std::string& orderNo) { return RemoveInvalidFileNameChars(orderNo) + ".zip"; }

ExportJob ExportJobOf(const TWorkInfo& work, const TBook& saveBook, const std::string& targetFolder) {
  ExportJob job;
  job.workId = work.workid;
  job.workFolder = WithTrailingSlash(work.userWorkRoot);
  job.goodType = work.GoodType;
  job.templateId = work.productinfo.templateid;
  job.order = ExportOrder{.orderNo = work.ExportSaveOrderNo,
                          .memberName = work.userinfo,
                          .realName = work.realusername,
                          .tel = work.tel,
                          .qq = work.QQ,
                          .ww = work.WW,
                          .address = work.address,
                          .sizeName = work.SizeName,
                          .workName = work.saveBookName,
                          .remark = work.Remark};
  job.photos = PhotoSourcesOf(saveBook);
  job.targetFolder = targetFolder;
  return job;
}

bool ExportWorkArchive(const ExportRun& run, const ExportJob& job, ExportResult& result, std::string& errorMsg) {
  result = ExportResult();
  if (!IsWorkId(job.workId)) return Fail(errorMsg, "not a work id: " + job.workId);
  if (job.targetFolder.empty()) return Fail(errorMsg, "no folder to export to");
  const std::string workFolder = WithTrailingSlash(job.workFolder);
  const std::string staging = WithTrailingSlash(FillTemplate(run.info.FTempExportRoot, {job.workId}));
  const std::string stagedPhotos = staging + kDefaultFolderName + "/";
  const std::string compressed = staging + kCompressFolderName + "/";

  // What an earlier failed export left in the staging folder must not slip into this archive.
  DeleteFolder(staging, true);
  if (FolderExists(staging) || !EnsureFolder(stagedPhotos) || !EnsureFolder(compressed))
    return Fail(errorMsg, kExportFolderError);

  ProgressCounter progress(run.progress, 2 * static_cast<int>(job.photos.size()) + 3);
  progress.Report();
  if (!CopyInto(workFolder + kBookFileName, staging + kArchiveBookName, errorMsg)) return false;
  for (const std::string& photo : job.photos) {
    if (run.stop.stop_requested()) return Fail(errorMsg, kStoppedMessage);
    // The names come from the designer: one that would leave the work folder is refused.
    if (!IsSafeFileName(photo)) return Fail(errorMsg, "not a photo file name: " + photo);
    if (!CopyInto(workFolder + kDefaultFolderName + "/" + photo, stagedPhotos + photo, errorMsg)) return false;
    progress.Advance();
  }

  if (job.goodType == GoodTypeId(tgPhoto)) {
    result.outcome = ExportOutcome::PhotoPrint;
    return true;
  }

  const std::string archiveName = ExportArchiveName(job.order.orderNo);
  if (archiveName == ".zip" || !IsSafeFileName(archiveName))
    return Fail(errorMsg, "the order number gives no file name: " + job.order.orderNo);
  const std::vector<std::string> photoNames = StagedPhotoNames(stagedPhotos);
  if (photoNames.empty()) {
    result.outcome = ExportOutcome::NoPhotos;
    return true;
  }

  ZipWriter zip;
  const std::string builtArchive = staging + archiveName;
  if (!zip.Create(builtArchive, errorMsg)) return false;
  if (!WriteFileAtomically(compressed + kOrderSheetName, FormatOrderSheet(job.order), errorMsg) ||
      !zip.Add(compressed + kOrderSheetName, kOrderSheetName, false, errorMsg))
    return false;
  // Marks the archive's text files as UTF-8; archives without it come from the older client.
  if (!WriteFileAtomically(compressed + kArchiveKindName, std::string(kUtf8Bom) + "1\r\n", errorMsg) ||
      !zip.Add(compressed + kArchiveKindName, kArchiveKindName, false, errorMsg))
    return false;
  if (FileExists(workFolder + kCoverTextFileName)) {
    if (!CopyInto(workFolder + kCoverTextFileName, compressed + kCoverTextFileName, errorMsg) ||
        !zip.Add(compressed + kCoverTextFileName, kCoverTextFileName, false, errorMsg))
      return false;
  }

  PhotoLists lists;
  ReadPhotoLists(workFolder, lists);
  WorkPixelSize pixels;
  TBook book;
  std::string unreadable;  // an unreadable document only means no size limit
  if (ReadBookXml(workFolder, book, unreadable)) pixels = BookPixelSize(book);

  CompressOptions options;
  options.maxWidth = pixels.Width;
  options.maxHeight = pixels.Height;
  options.sizeLimit = run.info.FCompressDefaultfilesize;
  options.quality = run.info.FJPGQuality;
  options.limits = ImageLimitsOf(run.info);
  for (const std::string& name : photoNames) {
    if (run.stop.stop_requested()) return Fail(errorMsg, kStoppedMessage);
    options.orientation = OrientationOf(lists, name);
    std::string why;
    if (CompressImage(run.log, stagedPhotos + name, compressed + name, options, why)) {
      Pause(run.timings.photoPause, run.stop);
      if (!zip.Add(compressed + name, name, true, errorMsg)) return false;
    } else {
      // One photo that cannot be packed does not stop the order: the archive goes without it.
      WriteLog(run.log, kExportCompressErrorPrefix + why);
    }
    progress.Advance();
  }

  if (!zip.Add(staging + kArchiveBookName, kArchiveBookName, false, errorMsg) ||
      !zip.Add(workFolder + kProductInfoFileName, kProductInfoFileName, false, errorMsg))
    return false;
  const std::string templateName = std::to_string(job.templateId) + ".xml";
  const std::string templateFile = WithTrailingSlash(run.info.FLocalTemplateDirRoot) + "XML/" + templateName;
  if (FileExists(templateFile) && !zip.Add(templateFile, templateName, false, errorMsg)) return false;
  progress.Advance();
  Pause(run.timings.archivePause, run.stop);
  if (run.stop.stop_requested()) return Fail(errorMsg, kStoppedMessage);
  if (!zip.Close(errorMsg)) return false;
  progress.Advance();

  const std::string target = WithTrailingSlash(job.targetFolder) + archiveName;
  if (!PublishArchive(builtArchive, target, errorMsg)) return false;
  DeleteFolder(staging, true);
  result.outcome = ExportOutcome::Archive;
  result.archivePath = target;
  return true;
}

TExportThread::TExportThread(const AppContext& app, const TWorkInfo& work, const TBook& saveBook,
                             ExportTarget exportTarget)
    : info(app.config),
      log(app.log),
      job(ExportJobOf(work, saveBook, exportTarget.savedir)),
      target(std::move(exportTarget)),
      worker("export", app.log, app.mainThread, [this](std::stop_token stop) { Execute(stop); }) {}

void TExportThread::Execute(const std::stop_token& stop) {
  // The receivers are copied into each report: the owner may free this worker from its
  // completion handler.
  ExportRun run{.info = info,
                .log = log,
                .timings = target.timings,
                .progress = [sink = target.progressEvent](int max, int position, const std::string& prompt) {
                  if (!sink) return;
                  BackgroundWorker::PostResult([sink, max, position, prompt] { sink(max, position, prompt); });
                },
                .stop = stop};
  ExportResult result;
  std::string errorMsg;
  bool success = false;
  try {
    success = ExportWorkArchive(run, job, result, errorMsg);
  } catch (const std::exception& e) {
    // The window waits for its one completion, whatever went wrong.
    errorMsg = e.what();
  }
  if (target.saveBack)
    BackgroundWorker::PostResult([saveBack = target.saveBack, success, errorMsg] { saveBack(success, errorMsg); });
}

}  // namespace albumist
