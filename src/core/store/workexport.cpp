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

#include "foundation/customerfailure.h"
#include "foundation/digest.h"
#include "foundation/fileutils.h"
#include "foundation/goodtypes.h"
#include "foundation/listfile.h"
#include "foundation/safenames.h"
#include "foundation/textutils.h"
#include "imaging/imageheader.h"
#include "imaging/imageroutines.h"
#include "store/maindata.h"
#include "store/workfiles.h"

namespace albumist {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCompressFolderName = "Compress";

// One archive being written; discarded unless closed, so a failure leaves no archive behind.
// Failures give the library's own words, for the log.
class ZipWriter {
 public:
  ZipWriter() = default;
  ~ZipWriter() {
    if (archive) zip_discard(archive);
  }
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  bool Create(const std::string& path, std::string& why) {
    int code = 0;
    archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive) return true;
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    why = "cannot create the archive " + path + ": " + zip_error_strerror(&error);
    zip_error_fini(&error);
    return false;
  }

  // Adds the file under a bare entry name flagged as UTF-8, so "备注.txt" reads back everywhere.
  // Photos are stored as they are: deflating a JPEG gains nothing.
  bool Add(const std::string& file, const std::string& entryName, bool store, std::string& why) {
    if (!FileExists(file)) {
      why = "cannot add " + file + " to the archive: the file is missing";
      return false;
    }
    zip_source_t* source = zip_source_file(archive, file.c_str(), 0, 0);
    if (!source) {
      why = "cannot add " + file + " to the archive: " + zip_strerror(archive);
      return false;
    }
    zip_int64_t index = zip_file_add(archive, entryName.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      zip_source_free(source);
      why = "cannot add " + entryName + " to the archive: " + zip_strerror(archive);
      return false;
    }
    if (store) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    return true;
  }

  bool Close(std::string& why) {
    if (zip_close(archive) == 0) {
      archive = nullptr;
      return true;
    }
    why = std::string("cannot write the archive: ") + zip_strerror(archive);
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

bool CopyInto(const std::string& from, const std::string& to, std::string& why) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (!ec) return true;
  why = "cannot copy " + from + " to " + to + ": " + ec.message();
  return false;
}

// Copies the built archive under a temporary name beside its final place and renames it there:
// the user's folder shows the archive complete or not at all, and an older archive of that name
// stays until the new one is whole.
bool PublishArchive(const std::string& built, const std::string& target, std::string& why) {
  std::string temporary = target + ".tmp-XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) {
    why = "cannot write into the folder of " + target + ": " + std::strerror(errno);
    return false;
  }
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
    why = "cannot write " + target + ": " + ec.message();
    return false;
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
      "订单号:" + order.orderNo,
      "会员名称:" + order.memberName,
      "真实性名:" + order.contact.realUserName,
      "电话:" + order.contact.telephone,
      "QQ:" + order.contact.qq,
      "旺旺:" + order.contact.ww,
      "收货地址:" + order.contact.address,
      "规格:" + order.sizeName,
      "作品名称:" + order.workName,
  };
  // The remark is typed in several lines: each becomes a line of the sheet, ended by CR LF.
  std::vector<std::string> remark = ParseListText(order.contact.remark);
  lines.push_back("备注:" + (remark.empty() ? std::string() : remark.front()));
  for (size_t i = 1; i < remark.size(); ++i) lines.push_back(remark[i]);
  return FormatListText(lines);
}

std::string ExportArchiveName(const std::string& orderNo) { return RemoveInvalidFileNameChars(orderNo) + ".zip"; }

ExportJob ExportJobOf(const TWorkInfo& work, const TBook& saveBook, const std::string& targetFolder) {
  return ExportJob{.workId = work.workid,
                   .workFolder = WithTrailingSlash(work.userWorkRoot),
                   .goodType = work.GoodType,
                   .templateId = work.productinfo.templateid,
                   .order = ExportOrderOf(work),
                   .photos = PhotoSourcesOf(saveBook),
                   .targetFolder = targetFolder};
}

bool ExportWorkArchive(const ExportRun& run, const ExportJob& job, ExportResult& result, std::string& errorMsg) {
  result = ExportResult();
  // Each failure is told in the customer's words; what went wrong underneath goes to the log.
  auto fail = [&](const std::string& customerText, const std::string& detail = {}) {
    return FailForCustomer(run.log, customerText, detail, errorMsg);
  };
  auto cannotRead = [&](const std::string& name, const std::string& detail) {
    return fail(kExportUnreadablePrefix + name, detail);
  };
  auto cannotWrite = [&](const std::string& detail) { return fail(kExportArchiveWriteError, detail); };
  std::string why;

  if (job.targetFolder.empty()) return fail(kExportNoTargetFolder);
  const std::string workFolder = WithTrailingSlash(job.workFolder);
  const std::string staging = WithTrailingSlash(job.workId.ExportFolder(run.info));
  const std::string stagedPhotos = staging + kDefaultFolderName + "/";
  const std::string compressed = staging + kCompressFolderName + "/";

  // What an earlier failed export left in the staging folder must not slip into this archive.
  DeleteFolder(staging, true);
  if (FolderExists(staging) || !EnsureFolder(stagedPhotos) || !EnsureFolder(compressed))
    return fail(kExportFolderError, "cannot make the staging folder " + staging);

  ProgressCounter progress(run.progress, 2 * static_cast<int>(job.photos.size()) + 3);
  progress.Report();
  if (!CopyInto(workFolder + kBookFileName, staging + kArchiveBookName, why)) return cannotRead(kBookFileName, why);
  for (const std::string& photo : job.photos) {
    if (run.stop.stop_requested()) return fail(kExportStopped);
    // The names come from the designer: one that would leave the work folder is refused.
    if (!IsSafeFileName(photo)) return fail(kExportBadPhotoNamePrefix + photo, "not a photo file name: " + photo);
    if (!CopyInto(workFolder + kDefaultFolderName + "/" + photo, stagedPhotos + photo, why))
      return cannotRead(photo, why);
    progress.Advance();
  }

  if (job.goodType == GoodTypeId(tgPhoto)) {
    result.outcome = ExportOutcome::PhotoPrint;
    return true;
  }

  const std::string archiveName = ExportArchiveName(job.order.orderNo);
  if (archiveName == ".zip" || !IsSafeFileName(archiveName))
    return fail(kExportOrderNoPrefix + job.order.orderNo + kExportOrderNoSuffix);
  // A work without photos is exported all the same: its order sheet, document and product
  // description still make an order the shop can act on, and the import takes it back.
  const std::vector<std::string> photoNames = StagedPhotoNames(stagedPhotos);

  ZipWriter zip;
  const std::string builtArchive = staging + archiveName;
  if (!zip.Create(builtArchive, why)) return cannotWrite(why);
  if (!WriteFileAtomically(compressed + kOrderSheetName, FormatOrderSheet(job.order), why) ||
      !zip.Add(compressed + kOrderSheetName, kOrderSheetName, false, why))
    return cannotWrite(why);
  // Marks the archive's text files as UTF-8; archives without it come from the older client.
  if (!WriteFileAtomically(compressed + kArchiveKindName, std::string(kUtf8Bom) + "1\r\n", why) ||
      !zip.Add(compressed + kArchiveKindName, kArchiveKindName, false, why))
    return cannotWrite(why);
  if (FileExists(workFolder + kCoverTextFileName)) {
    if (!CopyInto(workFolder + kCoverTextFileName, compressed + kCoverTextFileName, why))
      return cannotRead(kCoverTextFileName, why);
    if (!zip.Add(compressed + kCoverTextFileName, kCoverTextFileName, false, why)) return cannotWrite(why);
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
    if (run.stop.stop_requested()) return fail(kExportStopped);
    options.orientation = OrientationOf(lists, name);
    std::string compressError;
    if (CompressImage(run.log, stagedPhotos + name, compressed + name, options, compressError)) {
      Pause(run.timings.photoPause, run.stop);
      if (!zip.Add(compressed + name, name, true, why)) return cannotWrite(why);
    } else {
      // One photo that cannot be packed does not stop the order: the archive goes without it.
      WriteLog(run.log, kExportCompressErrorPrefix + compressError);
    }
    progress.Advance();
  }

  if (!zip.Add(staging + kArchiveBookName, kArchiveBookName, false, why)) return cannotWrite(why);
  if (!zip.Add(workFolder + kProductInfoFileName, kProductInfoFileName, false, why))
    return cannotRead(kProductInfoFileName, why);
  const std::string templateName = std::to_string(job.templateId) + ".xml";
  const std::string templateFile = WithTrailingSlash(run.info.FLocalTemplateDirRoot) + "XML/" + templateName;
  if (FileExists(templateFile) && !zip.Add(templateFile, templateName, false, why))
    return cannotRead(templateName, why);
  progress.Advance();
  Pause(run.timings.archivePause, run.stop);
  if (run.stop.stop_requested()) return fail(kExportStopped);
  if (!zip.Close(why)) return cannotWrite(why);
  progress.Advance();

  const std::string target = WithTrailingSlash(job.targetFolder) + archiveName;
  if (!PublishArchive(builtArchive, target, why)) return fail(kExportPublishErrorPrefix + archiveName, why);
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
      worker("export", app.log, app.mainThread, [this](const JobLink& link) { Execute(link); }) {}

void TExportThread::Execute(const JobLink& link) {
  // The receivers are copied into each report: the owner may free this worker from its
  // completion handler.
  ExportRun run{.info = info,
                .log = log,
                .timings = target.timings,
                .progress = [sink = target.progressEvent, &link](int max, int position, const std::string& prompt) {
                  if (!sink) return;
                  link.PostResult([sink, max, position, prompt] { sink(max, position, prompt); });
                },
                .stop = link.Stop()};
  ExportResult result;
  std::string errorMsg;
  bool success = false;
  try {
    success = ExportWorkArchive(run, job, result, errorMsg);
  } catch (const std::exception& e) {
    // The window waits for its one completion, whatever went wrong.
    FailForCustomer(log, kExportFailed, e.what(), errorMsg);
  }
  if (target.saveBack)
    link.PostResult([saveBack = target.saveBack, success, errorMsg] { saveBack(success, errorMsg); });
}

}  // namespace albumist
