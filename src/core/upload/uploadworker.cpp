/*
 * Uploads one cart entry in repeated attempts. UploadWork runs each attempt: it prepares the
 * Compress folder, calls PackAndSendPhotos and, on success, reports the work complete to the
 * server, while the port carries the task's state, try count, caption and progress.
 * PackAndSendPhotos makes the reduced copies once through Compress and CompressOne, records them
 * in the send list, then hands each copy not yet in the sent list to SendPhotoFile, which posts it
 * with its own retries. Both lists stay in the Compress folder, so a later attempt or run resumes
 * where the last one stopped.
 */
#include "upload/uploadworker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "foundation/fileutils.h"
#include "foundation/listfile.h"
#include "foundation/numbertext.h"
#include "foundation/safenames.h"
#include "foundation/textutils.h"
#include "foundation/workid.h"
#include "imaging/imagecodec.h"
#include "imaging/imageroutines.h"
#include "services/httpclient.h"
#include "services/tmpoperations.h"
#include "store/workfiles.h"
#include "store/workinfo.h"

namespace albumist {

namespace {

// Copies are made in this folder below "Compress/" and renamed into place when complete.
constexpr const char* kPartialFolderName = ".partial";

// Linear search over ASCII-lowercased texts, so "A.JPG" matches "a.jpg"; an empty list holds
// nothing.
bool HoldsIgnoringCase(const std::vector<std::string>& list, const std::string& path) {
  const std::string wanted = ToLowerAscii(path);
  for (const auto& line : list)
    if (ToLowerAscii(line) == wanted) return true;
  return false;
}

int32_t RoundedPixels(double value) {
  // NaN, infinities and magnitudes beyond the int32 maximum all become 0, the value
  // GetWorkPixelSize also uses for an unknown size, so the cast below only sees values inside the
  // int32 range.
  if (!std::isfinite(value) || std::abs(value) > 2147483647.0) return 0;
  return static_cast<int32_t>(std::nearbyint(value));  // the default rounding: halves to even
}

// The copy is made under a temporary name and renamed into place, so that a copy with the
// photo's name is always whole.
bool CompressOne(const std::string& photo, const std::string& partial, const std::string& target,
                 const CompressOptions& options, const DayLog& log, std::string& errorMsg) {
  // The copy routine would pass on a file it cannot read as it is; the shop could do nothing
  // with it, so such a photo fails here, before anything is sent.
  images::PixelSize declared;
  if (!images::ReadImageSize(photo, declared, errorMsg)) return false;
  // partial always holds a '/' here, because Compress joins the partial folder, a slash and the
  // name; the folder is the text before the last slash.
  const std::string partialFolder = partial.substr(0, partial.find_last_of('/'));
  if (!EnsureFolder(partialFolder)) {
    errorMsg = "cannot create " + partialFolder;
    return false;
  }
  if (!CompressImage(log, photo, partial, options, errorMsg)) return false;
  std::error_code ec;
  // Only a finished copy ever gets the target name; when the rename fails the partial file is left
  // and the error names the target.
  std::filesystem::rename(partial, target, ec);
  if (ec) errorMsg = ec.message() + ": " + target;
  return !ec;
}

}  // namespace

std::string EntryCartFolder(const TGlobalInfo& info, const CardRow& entry) {
  const auto workId = WorkId::Parse(entry.WorkId);
  // An unparsable work id or a cart key that IsSafeFileName rejects yields an empty text instead
  // of a folder.
  if (!workId || !IsSafeFileName(entry.RARID)) return "";
  return WithTrailingSlash(workId->CartFolder(info, entry.RARID));
}

bool IsUploadableEntry(const CardRow& entry) { return WorkId::Parse(entry.WorkId) && IsSafeFileName(entry.RARID); }

std::string StorePatternOf(const std::string& lastEditTime) {
  int year = 1899, month = 12, day = 30, hour = 0;
  int y, mo, d, h = 0;
  // %*[-/.] skips the separators between date parts and %*[ T] the space or 'T' before the hour;
  // read counts only stored numbers, so fewer than three keep the fallback 1899-12-30 hour 00, and
  // exactly three give hour 00.
  const int read = std::sscanf(lastEditTime.c_str(), "%d%*[-/.]%d%*[-/.]%d%*[ T]%d", &y, &mo, &d, &h);
  if (read >= 3) {
    year = y;
    month = mo;
    day = d;
    hour = read == 4 ? h : 0;
  }
  char text[32];
  // The modulo keeps each field near its printed width (a negative value keeps its sign), so the
  // text stays well inside the 32-byte buffer; hour 7 prints as "07".
  std::snprintf(text, sizeof text, "%04d-%02d-%02d-%02d", year % 10000, month % 100, day % 100, hour % 100);
  return text;
}

WorkPixelSize GetWorkPixelSize(const TGlobalInfo& info, const std::string& workIdText) {
  WorkPixelSize size;
  const auto workId = WorkId::Parse(workIdText);
  if (!workId) return size;
  const std::string folder = workId->Folder(info);
  if (!FileExists(WithTrailingSlash(folder) + kBookFileName)) return size;
  TBook book;
  std::string errorMsg;
  // 0 x 0 comes back for an unparsable id, a missing book file, an unreadable book or a zero
  // Scale, the last check keeping the divisions below from dividing by zero.
  if (!ReadBookXml(folder, book, errorMsg) || book.Scale == 0) return size;
  double width = book.EditWidth / book.Scale;
  // For the album type the width is halved: EditWidth 6000 at Scale 2 gives 3000, then 1500.
  if (book.BookType == GoodTypeId(tgAlbum)) width /= 2;
  size.Width = RoundedPixels(width);
  size.Height = RoundedPixels(book.EditHeight / book.Scale);
  return size;
}

TUploadThread::TUploadThread(const TGlobalInfo& info, DayLog log, UploadWorkerOptions options, UploadTaskPort& port)
    : info(info), log(std::move(log)), options(std::move(options)), port(port) {}

void TUploadThread::Log(const std::string& line) {
  WriteLog(log, line);
  if (options.echo) options.echo(line);
}

void TUploadThread::UploadWork(const CardRow& entry, std::stop_token stop) {
  const std::string& RARID = entry.RARID;
  if (!IsUploadableEntry(entry)) {
    // Its folder would lie outside the cart root: nothing is read or sent for it.
    Log("作品[" + entry.saveName + "]的编号无效，不能上传：" + entry.WorkId + " / " + RARID);
    port.SetTaskState(RARID, kStateFailed);
    port.EndTask(RARID);
    return;
  }
  // The try count is read from the port on every pass rather than kept locally, so counts set
  // before this call also count toward the limit.
  while (true) {
    const std::string FstorePattern = StorePatternOf(entry.lastEditTime);
    const int attempts = port.TryCount();
    // With kMaxUploadAttempts 4, passes reading counts 0 to 3 run an attempt; the pass reading 4
    // resets the count and ends the task without trying again.
    if (attempts >= kMaxUploadAttempts) {
      port.SetTryCount(0);
      port.EndTask(RARID);
      return;
    }
    port.SetAttemptRunning(true);
    std::string errorMsg;
    if (!EnsureFolder(EntryCartFolder(info, entry) + kCompressFolderName)) errorMsg = kFolderError;
    port.SetCaption("当前正在压缩商品资料:" + entry.saveName);
    port.SetTaskState(RARID, kStateUploading);

    bool ok = PackAndSendPhotos(entry, FstorePattern, stop, errorMsg);
    if (stop.stop_requested()) return;
    // The work is reported complete only when every photo went through and no abort was requested;
    // a ServerWorkId that ParseInt32 rejects turns the attempt into a failure with its own
    // message.
    if (ok && !port.AbortRequested()) {
      if (auto id = ParseInt32(entry.ServerWorkId)) {
        ok = ReportUploadComplete(info, *id, options.ticket, errorMsg);
      } else {
        ok = false;
        errorMsg = "WorkComplete:作品号无效：" + entry.ServerWorkId;
      }
      if (ok) {
        port.SetTaskState(RARID, kStateUploaded);
        Log("作品[" + entry.saveName + "]上传成功");
      }
    }
    // Every failure, including a failed complete report, is logged once here with the message the
    // failing step left.
    if (!ok) Log(errorMsg);

    // The pause comes before the port is updated, so the attempt still shows as running while it
    // lasts.
    if (!PauseFor(options.timing.afterAttemptPauseMs, stop)) return;
    port.SetAttemptRunning(false);
    port.SetTryCount(attempts + 1);
    port.SetCaption(kIdleCaption);
    port.SetProgressMax(0);
    port.SetProgressPosition(0);

    const bool aborted = port.AbortRequested();
    // Success and abort both add the server work id and reset the count; an abort also sets the
    // state to cancelled, even after every photo was sent.
    if (ok || aborted) {
      port.ServerWorkUploadFlagAdd(entry.ServerWorkId);
      port.SetTryCount(0);
      if (aborted) port.SetTaskState(RARID, kStateCancelled);
      port.EndTask(RARID);
      return;
    }
    // After the retry pause the row shows failed until the next pass sets it to uploading again.
    if (!PauseFor(options.timing.attemptRetryPauseMs, stop)) return;
    port.SetTaskState(RARID, kStateFailed);
  }
}

bool TUploadThread::Compress(const CardRow& entry, const std::string& photoFolder, const std::string& copyFolder,
                             std::vector<std::string>& sendList, std::stop_token stop, std::string& errorMsg) {
  std::vector<std::string> imported, orientation;
  const auto workId = WorkId::Parse(entry.WorkId);
  if (!workId) {
    errorMsg = kFolderError;
    return false;
  }
  const std::string workFolder = WithTrailingSlash(workId->Folder(info));
  // An imported photo's orientation is found by its position in the imported list, so the two
  // lists are read only together; with either one missing every photo gets an empty orientation.
  if (FileExists(workFolder + kImportedListName) && FileExists(workFolder + kOrientationListName)) {
    ReadListFile(workFolder + kImportedListName, imported);
    ReadListFile(workFolder + kOrientationListName, orientation);
  }
  const WorkPixelSize size = GetWorkPixelSize(info, entry.WorkId);
  // JPEG photos first (".jpeg" ones too: the import keeps a photo's own name), then PNG ones,
  // each group in name order as the folder listing of the customers' systems gives it (the file
  // system here lists in no particular order).
  std::vector<std::string> photos;
  // FindFilesContaining matches names containing the text, so one file can turn up in two groups;
  // the find below keeps it once, in the first.
  for (const char* extension : {".jpg", ".jpeg", ".png"}) {
    std::vector<std::string> group;
    FindFilesContaining(photoFolder, extension, group);
    std::sort(group.begin(), group.end(),
              [](const std::string& a, const std::string& b) { return ToLowerAscii(a) < ToLowerAscii(b); });
    for (auto& path : group)
      if (std::find(photos.begin(), photos.end(), path) == photos.end()) photos.push_back(std::move(path));
  }
  // No photos means success with an empty send list, which PackAndSendPhotos treats as nothing to
  // send.
  if (photos.empty()) return true;

  port.SetProgressMax(static_cast<int>(photos.size()));
  port.SetProgressPosition(0);
  const std::string partialFolder = copyFolder + kPartialFolderName + "/";
  CompressOptions compress;
  compress.maxWidth = size.Width;
  compress.maxHeight = size.Height;
  compress.sizeLimit = info.FCompressDefaultfilesize;
  compress.quality = info.FJPGQuality;
  compress.fixedSize = false;
  compress.scaleFactor = 1.0;
  compress.limits = ImageLimitsOf(info);
  int position = 0;
  for (const std::string& photo : photos) {
    const std::string name = FileNameOf(photo);
    const std::string target = copyFolder + name;
    // A miss (negative index) or an orientation list shorter than the position gives an empty
    // orientation.
    const int index = IndexOfContaining(imported, name);
    compress.orientation = index >= 0 && index < static_cast<int>(orientation.size()) ? orientation[index] : "";
    std::string reason;
    // The first photo that fails stops the whole step; copies already made stay, but no send list
    // is written, so the next attempt compresses every photo again.
    if (!CompressOne(photo, partialFolder + name, target, compress, log, reason)) {
      Log(std::string(kCompressError) + "，原因：" + reason);
      errorMsg = kCompressError;
      return false;
    }
    if (!PauseFor(options.timing.compressPauseMs, stop)) return false;
    sendList.push_back(target);
    port.SetProgressPosition(++position);
  }
  // The partial folder is removed only after every copy is in place; it is left behind when the
  // step ends early.
  DeleteFolder(partialFolder, false);
  return true;
}

bool TUploadThread::PackAndSendPhotos(const CardRow& entry, const std::string& storePattern, std::stop_token stop,
                                      std::string& errorMsg) {
  const std::string cart = EntryCartFolder(info, entry);
  const std::string photoFolder = cart + kDefaultFolderName + "/";
  const std::string copyFolder = cart + kCompressFolderName + "/";
  const std::string sendListPath = copyFolder + kSendListName;
  const std::string sentListPath = copyFolder + kSentListName;

  std::vector<std::string> sendList, sentList;
  // The send list's existence marks compression as done: an attempt that finds it sends the
  // recorded copies without compressing again.
  const bool compressed = FileExists(sendListPath);
  if (compressed) ReadListFile(sendListPath, sendList);
  if (FileExists(sentListPath)) ReadListFile(sentListPath, sentList);

  if (!compressed) {
    if (!Compress(entry, photoFolder, copyFolder, sendList, stop, errorMsg)) return false;
    if (sendList.empty()) return true;  // nothing to send, nothing written
  }

  if (!PauseFor(options.timing.beforeSendPauseMs, stop)) return false;
  // The send list is written only after the pause and only for fresh copies, so a stop during the
  // pause leaves no list and the copies are made again next time.
  if (!compressed && !WriteListFile(sendListPath, sendList)) {
    errorMsg = kFolderError;
    return false;
  }
  port.SetProgressPosition(0);
  port.SetCaption("当前正在上传相片:" + entry.saveName);
  int position = 0;
  for (const std::string& path : sendList) {
    // A photo already in the sent list is skipped but still advances the progress.
    const bool sent = HoldsIgnoringCase(sentList, path);
    if (!sent && !SendPhotoFile(storePattern, path, stop, errorMsg)) return false;
    port.SetProgressPosition(++position);
    if (!sent) {
      sentList.push_back(path);
      // The whole sent list is rewritten after each photo; a failed write is only logged, and a
      // later run would then send that photo again.
      if (!WriteListFile(sentListPath, sentList)) Log("cannot write " + sentListPath);
    }
    // Abort is checked after each photo, so the photo in flight finishes before the step stops
    // with kCancelledError.
    if (port.AbortRequested()) {
      errorMsg = kCancelledError;
      return false;
    }
  }
  return true;
}

bool TUploadThread::SendPhotoFile(const std::string& storePattern, const std::string& path, std::stop_token stop,
                                  std::string& errorMsg) {
  const std::string fileName = FileNameOf(path);
  // The lowercased name is both the fileid in the URL and the text the server's answer must
  // contain.
  const std::string fileId = ToLowerAscii(fileName);
  Log("开始上传文件：" + fileId);
  const std::string url = EncodeUrl("http://" + info.FUploadHost + kUploadPath + "?user=" + options.userId +
                                    "&storePattern=" + storePattern + "&fileid=" + fileId);
  MultipartFile file;
  file.fieldName = "data";
  file.fileName = fileName;
  file.path = path;
  // ".png" anywhere in the path, in any case, picks image/png; every other file goes as
  // image/jpeg.
  file.contentType = ToLowerAscii(path).find(".png") != std::string::npos ? "image/png" : "image/jpeg";
  HttpOptions http;
  http.readTimeoutMs = options.photoReadTimeoutMs;
  http.stop = stop;
  for (int n = 1;; ++n) {
    const HttpResponse answer = HttpPostMultipart(url, {}, file, http);
    if (!answer.Answered()) {
      errorMsg = answer.errorMsg;
    } else if (answer.status >= 400) {
      errorMsg = "HTTP/1.1 " + std::to_string(answer.status) + " " + ToLowerAscii(answer.body);
    } else if (ToLowerAscii(answer.body).find(fileId) != std::string::npos) {
      Log("上传文件成功：" + fileId);
      return true;
    } else {
      errorMsg = "上传返回错误信息," + ToLowerAscii(answer.body);
    }
    // The try numbered kMaxPhotoTries (5) returns without the retry log line, leaving its message
    // in errorMsg for the caller.
    if (n == kMaxPhotoTries || stop.stop_requested()) return false;
    Log("上传文件失败：" + fileId + "。原因：" + errorMsg);
    if (!PauseFor(options.timing.photoRetryPauseMs, stop)) return false;
  }
}

}  // namespace albumist
