/*
 * Imports chosen photos by writing a reduced copy of each into the scale folder, learning its
 * capture time, size and optional analysis signals, and recording each success in the shared photo
 * lists. The PhotoImport constructor fills a shared State, marks duplicates to skip, creates the
 * folders and starts the workers. Each worker claims indexes from an atomic counter and runs
 * Reduce, then gives the result to Hand, which posts reports to the main thread strictly in chosen
 * order. Report alone changes the lists; once the last worker ends, Finish warns about failures
 * and calls the finished port. BuildImagesList and RotateOneUserPhoto serve the designer
 * afterwards.
 */
#include "store/photoimport.h"

#include <algorithm>
#include <filesystem>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>

#include "foundation/digest.h"
#include "foundation/fileutils.h"
#include "foundation/modalprogress.h"
#include "foundation/numbertext.h"
#include "foundation/safenames.h"
#include "foundation/textutils.h"
#include "imaging/capturetime.h"
#include "imaging/imagecodec.h"
#include "imaging/imageroutines.h"
#include "imaging/perceptualhash.h"
#include "imaging/photoanalysis.h"
#include "model/xmlpersistent.h"

namespace albumist {

namespace {

// ".jpg" of "a/b.c.jpg"; empty when the name has no extension.
std::string ExtensionOf(const std::string& path) {
  std::string name = FileNameOf(path);
  // A name whose only dot comes first, as in ".hidden", counts as having no extension.
  auto dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
}

// What a worker hands over for one chosen file.
struct FileResult {
  // Skipped is the default. A result carrying only a path, as the skip branch in Work builds, is
  // neither listed nor failed, but it still advances the progress.
  enum class Kind { Listed, Skipped, Failed } kind = Kind::Skipped;
  std::string localPath;
  std::string scalePath;
  std::string scaleFlag;
  std::string orientationFlag;
  std::string why;
  PhotoInfo info;
};

// The full-size copy of a converted photo: good enough to print.
constexpr int kConvertedJpegQuality = 92;

// What the import keeps of a photo besides its copy; a part that cannot be learnt is left out
// and logged, the photo is imported all the same.
PhotoInfo LearnPhoto(const PhotoImportOptions& options, const std::string& photo, const std::string& copyPath) {
  // Each reading can fail on its own; a failure only logs and leaves that part at its default.
  // Time and size come from the original photo, while the analysis reads the reduced copy.
  PhotoInfo info;
  info.copyName = FileNameOf(copyPath);
  std::string why;
  if (!images::ReadCaptureTime(photo, info.captured, why)) WriteLog(options.log, "photo import: " + why);
  if (!images::ReadUprightSize(photo, info.size, why)) WriteLog(options.log, "photo import: " + why);
  if (options.analyse) {
    images::PhotoSignals signals;
    if (images::AnalysePhoto(copyPath, signals, why))
      info.signals = std::move(signals);
    else
      WriteLog(options.log, "photo import: " + why);
  }
  return info;
}

// The designer's copy of what the import learnt; nothing for a photo imported before it learnt.
void AddPhotoInfo(const std::vector<PhotoInfo>& infos, const std::vector<int>& groups, P_Images& item) {
  // A photo without an entry in infos keeps the item's default capture time, size and signals.
  const PhotoInfo* info = FindPhotoInfo(infos, item.Path);
  if (!info) return;
  item.CaptureTime = info->captured.text;
  item.PixelWidth = info->size.width;
  item.PixelHeight = info->size.height;
  if (!info->signals) return;
  const images::PhotoSignals& s = *info->signals;
  item.Sharpness = SharpnessText(s.sharpness);
  item.Blurred = s.blurred ? "1" : "0";
  item.Hash = images::HashText(s.hash);
  // groups is parallel to infos, so the pointer's offset into infos is the photo's index in
  // groups.
  item.Group = groups[static_cast<size_t>(info - infos.data())];
  item.Faces = BoxListText(s.faces);
  // An empty salient box is stored as an empty text, not as four zeros.
  item.Salient = s.salient.Empty() ? "" : BoxText(s.salient);
}

}  // namespace

std::string ImportedCopyName(const std::string& photo, bool keepFileNames, const std::string& freshName) {
  // With fresh name K, "IMG_1.HEIC" gives "K.HEIC". If its content is a phone format, ".jpg" is
  // then appended, giving "K.HEIC.jpg". The format is sniffed from the content, so a misnamed file
  // is still converted.
  std::string name = keepFileNames ? FileNameOf(photo) : freshName + ExtensionOf(photo);
  const auto format = images::SniffImageFormat(photo);
  if (format && images::IsPhoneFormat(*format)) name += ".jpg";
  return name;
}

ImportBox PhotoImportBoxOf(const TBook& book) {
  // Type 17 halves the edit width before truncation. For example, an edit width of 1000.8 gives
  // 500.4, stored as 500.
  const double width = NormalizeTypeId(book.BookType) == 17 ? book.EditWidth / 2 : book.EditWidth;
  return {static_cast<int>(width), static_cast<int>(book.EditHeight)};
}

std::string ScaleFolderOf(const std::string& workFolder, double scale) {
  // Separators are normalised and a trailing slash added, so callers can append a file name
  // directly.
  return WithTrailingSlash(NormalizeSeparators(workFolder)) + DoubleToText(scale) + "/";
}

// Held through shared_ptr by the PhotoImport, every worker and every posted task, so it stays
// alive until the last posted report or Finish has run.
struct PhotoImport::State {
  PhotoImportOptions options;
  std::vector<std::string> chosen;
  std::vector<bool> skip;  // already imported, or chosen earlier in the same list
  std::string scaleFolder;
  std::string folderError;  // set when the folders cannot be made: every photo fails
  PhotoImportPorts ports;
  std::atomic<bool> cancel{false};
  std::atomic<size_t> nextFile{0};

  // Workers hand results in here; they are posted strictly in chosen order.
  std::mutex mutex;
  // One slot per chosen file. A filled slot waits there until every earlier slot has been posted.
  std::vector<std::optional<FileResult>> done;
  // Index of the first chosen file whose report has not been posted yet.
  size_t nextReport = 0;
  // Number of workers still inside Work; the one that brings it to zero posts Finish.
  int running = 0;

  // Main thread only.
  PhotoLists* lists = nullptr;  // null once the import is gone
  // Counts every report, skipped files included, so it reaches the chosen count when none is
  // dropped.
  int position = 0;
  std::vector<std::string> failed;
  std::atomic<bool> finished{false};

  FileResult Reduce(size_t index) const;
  bool ConvertPhoneFormat(const std::string& photo, const std::string& name, const std::string& copyPath,
                          std::string& errorMsg) const;
  void Hand(size_t index, FileResult result, const std::shared_ptr<State>& self);
  void WorkerEnded(const std::shared_ptr<State>& self);
  void Report(const FileResult& result);
  void Finish();
  void Work(const std::shared_ptr<State>& self);
};

FileResult PhotoImport::State::Reduce(size_t index) const {
  FileResult result;
  result.localPath = chosen[index];
  // A folder error fails every file the same way, without trying to write anything.
  if (!folderError.empty()) {
    result.kind = FileResult::Kind::Failed;
    result.why = folderError;
    return result;
  }
  // A new key for each call means every run gives a new name unless keepFileNames is set.
  const std::string name = ImportedCopyName(chosen[index], options.keepFileNames, NewGuidKey());
  // An unsafe name fails the file before anything is written.
  if (!IsSafeFileName(name)) {
    result.kind = FileResult::Kind::Failed;
    result.why = "no file name: " + chosen[index];
    return result;
  }
  result.scalePath = scaleFolder + name;
  ScaleOptions scaleOptions;
  scaleOptions.maxWidth = options.maxWidth;
  scaleOptions.maxHeight = options.maxHeight;
  scaleOptions.defaultScale = options.scale;
  scaleOptions.limits = options.limits;
  // Because of the short-circuit, conversion runs only after scaling succeeded, and both must
  // succeed for the photo to be listed.
  if (ScaleImage(options.log, chosen[index], result.scalePath, scaleOptions, result.scaleFlag, result.orientationFlag,
                 result.why) &&
      ConvertPhoneFormat(chosen[index], name, result.scalePath, result.why)) {
    result.kind = FileResult::Kind::Listed;
    // Only a listed photo is learnt, and its analysis reads the reduced copy just written.
    result.info = LearnPhoto(options, chosen[index], result.scalePath);
  } else {
    result.kind = FileResult::Kind::Failed;
    WriteLog(options.log, "photo import: " + result.why);
  }
  return result;
}

bool PhotoImport::State::ConvertPhoneFormat(const std::string& photo, const std::string& name,
                                            const std::string& copyPath, std::string& errorMsg) const {
  const auto format = images::SniffImageFormat(photo);
  if (!format || !images::IsPhoneFormat(*format)) return true;
  // The full-size JPEG goes into the default folder under the same name as the reduced copy, so
  // both can be found from one name.
  const std::string fullSize = options.workFolder + kDefaultFolderName + "/" + name;
  // An existing full-size file is kept as it is, so a name imported again is not converted a
  // second time.
  if (FileExists(fullSize) ||
      MakeUprightJpeg(options.log, photo, fullSize, kConvertedJpegQuality, options.limits, errorMsg))
    return true;
  // Without its full-size copy the photo could be placed but never printed.
  std::error_code ec;
  std::filesystem::remove(copyPath, ec);
  return false;
}

void PhotoImport::State::Hand(size_t index, FileResult result, const std::shared_ptr<State>& self) {
  std::lock_guard lock(mutex);
  done[index] = std::move(result);
  // Posting under the lock keeps the reports in chosen order whichever worker finishes first.
  while (nextReport < done.size() && done[nextReport]) {
    // The lambda captures self, so State outlives the PhotoImport until the report has run. The
    // slot is reset after the move so it is not posted twice.
    PostToMainThread(ports.mainThread, [self, r = std::move(*done[nextReport])] { self->Report(r); });
    done[nextReport].reset();
    ++nextReport;
  }
}

void PhotoImport::State::WorkerEnded(const std::shared_ptr<State>& self) {
  std::lock_guard lock(mutex);
  // Every Hand call of every worker has returned before running reaches zero, so Finish is posted
  // after the last report.
  if (--running == 0) PostToMainThread(ports.mainThread, [self] { self->Finish(); });
}

void PhotoImport::State::Report(const FileResult& result) {
  // Once lists is null (the import is destroyed) or a cancel is set, late reports are dropped, and
  // neither the lists nor the progress change any more.
  if (!lists || cancel) return;
  if (result.kind == FileResult::Kind::Listed) {
    lists->localFiles.push_back(result.localPath);
    lists->imported.push_back(result.scalePath);
    lists->orientation.push_back(result.orientationFlag);
    lists->scale.push_back(result.scaleFlag);
    // An info whose copy name is already known, such as a kept file name imported again, replaces
    // the old entry instead of adding a duplicate.
    auto known = std::find_if(lists->info.begin(), lists->info.end(),
                              [&](const PhotoInfo& info) { return info.copyName == result.info.copyName; });
    if (known != lists->info.end())
      *known = result.info;
    else
      lists->info.push_back(result.info);
  } else if (result.kind == FileResult::Kind::Failed) {
    failed.push_back(result.localPath);
  }
  ++position;
  // The maximum is the full chosen count, because skipped files are reported too.
  if (ports.setProgress) ports.setProgress(static_cast<int>(chosen.size()), position, kImportingPrompt);
}

void PhotoImport::State::Finish() {
  if (!lists) return;
  // Set before the warning and the callback, so Finished() is already true while they run.
  finished = true;
  if (!failed.empty() && options.warnFailed) {
    std::string message = kImportFailedIntro;
    for (const std::string& file : failed) message += "\n" + file;
    ShowWarning(ports.messages, message);
  }
  if (ports.finished) ports.finished(failed);
}

void PhotoImport::State::Work(const std::shared_ptr<State>& self) {
  // Calls WorkerEnded on every exit from Work, whether by break or by an escaping exception, so
  // running still reaches zero.
  struct EndGuard {
    State& state;
    const std::shared_ptr<State>& self;
    ~EndGuard() { state.WorkerEnded(self); }
  } guard{*this, self};
  while (!cancel) {
    // The atomic increment gives each index to exactly one worker; an index past the end makes
    // that worker stop.
    const size_t index = nextFile++;
    if (index >= chosen.size()) break;
    FileResult result;
    if (skip[index]) {
      result.localPath = chosen[index];
    } else {
      try {
        result = Reduce(index);
      } catch (const std::exception& e) {
        result.kind = FileResult::Kind::Failed;
        result.localPath = chosen[index];
        WriteLog(options.log, "photo import: " + chosen[index] + ": " + e.what());
      }
    }
    // Cancelled while reducing: the copy stays on disk, unlisted.
    if (cancel) break;
    Hand(index, std::move(result), self);
  }
}

PhotoImport::PhotoImport(PhotoImportOptions options, std::vector<std::string> chosen, PhotoLists& lists,
                         PhotoImportPorts ports)
    : state(std::make_shared<State>()) {
  State& s = *state;
  s.options = std::move(options);
  // Normalised once here, so Reduce and ConvertPhoneFormat can append names to it directly.
  s.options.workFolder = WithTrailingSlash(NormalizeSeparators(s.options.workFolder));
  s.chosen = std::move(chosen);
  s.ports = std::move(ports);
  s.lists = &lists;
  s.scaleFolder = ScaleFolderOf(s.options.workFolder, s.options.scale);
  s.done.resize(s.chosen.size());

  std::unordered_set<std::string> seen;
  for (const std::string& path : lists.localFiles) seen.insert(NormalizeSeparators(path));
  s.skip.reserve(s.chosen.size());
  // seen starts with the files already imported, so insert returns false both for a listed path
  // and for a second occurrence within chosen, and that file is skipped. Paths are compared only
  // after normalising separators.
  for (const std::string& path : s.chosen) s.skip.push_back(!seen.insert(NormalizeSeparators(path)).second);

  const bool anyNew = std::find(s.skip.begin(), s.skip.end(), false) != s.skip.end();
  // Folders are made only when some file is new, so an import of duplicates only writes nothing. A
  // failure is recorded rather than returned, and Reduce then fails every photo with it.
  if (anyNew && (!EnsureFolder(s.scaleFolder) || !EnsureFolder(s.options.workFolder + kDefaultFolderName)))
    s.folderError = "cannot create the folders of " + s.scaleFolder;

  // hardware_concurrency may return 0, hence the floor of 1. The count is then capped by the photo
  // count: for example, 3 photos on 8 cores start 3 workers.
  int count = s.options.workerCount > 0 ? s.options.workerCount
                                        : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  count = std::min<int>(count, static_cast<int>(s.chosen.size()));
  s.running = count;
  // With no workers nothing would ever post Finish, so it is posted here, which keeps the promise
  // that finished is called even for no photos.
  if (count == 0) {
    PostToMainThread(s.ports.mainThread, [self = state] { self->Finish(); });
    return;
  }
  for (int i = 0; i < count; ++i)
    workers.push_back(std::make_unique<BackgroundWorker>(
        "photo import", s.options.log, s.ports.mainThread, [self = state](std::stop_token) { self->Work(self); }));
}

PhotoImport::~PhotoImport() {
  // Setting cancel first makes the workers stop after the photo in hand, so the join below ends
  // quickly.
  state->cancel = true;
  // Joined first: without a poster the reports run on the workers.
  workers.clear();
  // Nulling lists after the join makes a report still queued on the main thread return early
  // instead of touching lists that may be gone.
  state->lists = nullptr;
}

void PhotoImport::Cancel() { state->cancel = true; }

bool PhotoImport::Finished() const { return state->finished; }

std::vector<std::string> PhotoImport::FailedFiles() const { return state->failed; }

std::vector<std::string> ImportPhotosAndWait(const PhotoImportOptions& options, const std::vector<std::string>& chosen,
                                             PhotoLists& lists, const MessagePorts& messages,
                                             const std::function<void(int, int, const std::string&)>& setProgress) {
  MainThreadPump pump;
  PhotoImportPorts ports;
  ports.mainThread = pump.Port();
  ports.messages = messages;
  ports.setProgress = setProgress;
  PhotoImport import(options, chosen, lists, std::move(ports));
  // The loop only repeats the hour-long wait until Finished reports true; the reports and Finish
  // run on this thread meanwhile.
  while (!pump.RunUntil([&] { return import.Finished(); }, std::chrono::hours(1))) {
  }
  return import.FailedFiles();
}

std::vector<std::string> RunPhotoImportDialog(const AppContext& app, const PhotoImportOptions& options,
                                              const std::vector<std::string>& chosen, PhotoLists& lists) {
  std::unique_ptr<ModalProgress> dialog = MakeModalProgress(app.progressDialogs);
  std::unique_ptr<PhotoImport> import;
  std::vector<std::string> failed;
  PhotoImportPorts ports;
  ports.mainThread = app.mainThread;
  ports.messages = app.ports;
  ports.setProgress = [&dialog](int max, int position, const std::string& prompt) {
    dialog->Show({max, position, prompt});
  };
  ports.finished = [&](const std::vector<std::string>& notImported) {
    failed = notImported;
    dialog->Close();
  };
  // The import is made inside Run's start callback and reset explicitly after Run. Locals die in
  // reverse order, so without the reset, failed would be destroyed before the import whose
  // finished callback writes into it.
  dialog->Run(
      kImportDialogPrompt,
      [&] {
        dialog->Show({static_cast<int>(chosen.size()), 0, kImportDialogPrompt});
        import = std::make_unique<PhotoImport>(options, chosen, lists, ports);
      },
      [&] {
        // A cancel that comes before the import exists does nothing, because of the null check.
        if (import) import->Cancel();
      });
  import.reset();
  return failed;
}

void BuildImagesList(const std::vector<std::string>& chosen, const PhotoLists& lists, bool withScale,
                     TImagesList& images) {
  images.Images.Clear();
  // Computed once over all of lists.info and kept parallel to it, so AddPhotoInfo can index it by
  // position.
  const std::vector<int> groups = NearDuplicateGroups(lists.info);
  for (const std::string& file : chosen) {
    const std::string wanted = NormalizeSeparators(file);
    // Both bounds protect against parallel lists of different lengths. The first match ends the
    // search, so a chosen file gives at most one item, and a file that is not found gives none.
    for (size_t e = 0; e < lists.localFiles.size() && e < lists.imported.size(); ++e) {
      if (NormalizeSeparators(lists.localFiles[e]) != wanted) continue;
      P_Images& item = images.Images.Add();
      item.Path = FileNameOf(lists.imported[e]);
      double factor = 0;
      // A scale text that does not parse leaves the factor at 0.
      if (withScale && e < lists.scale.size()) TextToDouble(lists.scale[e], factor);
      item.Scale = withScale ? factor : 0;
      AddPhotoInfo(lists.info, groups, item);
      break;
    }
  }
}

bool ImagesListXml(const TImagesList& images, std::string& xmlText, std::string& errorMsg) {
  return TMXMLPersistent::ObjToXMLText("ImagesList", images, xmlText, errorMsg);
}

bool RotateOneUserPhoto(const DayLog& log, const std::string& workFolder, const std::string& root,
                        const std::string& rflipcmd, const ImageLimits& limits, std::string& errorMsg) {
  const std::string folder = WithTrailingSlash(NormalizeSeparators(workFolder));
  const std::string photo = NormalizeSeparators(root);
  std::string inside;
  // A path inside the work folder becomes relative to it, and a relative path is kept as it is.
  // Any other absolute path leaves inside empty, and JoinInside then decides whether the result is
  // accepted.
  if (StartsWith(photo, folder))
    inside = photo.substr(folder.size());
  else if (!photo.empty() && photo.front() != '/')
    inside = photo;
  std::optional<std::string> path = JoinInside(folder, inside);
  if (!path) {
    errorMsg = "the photo is not in the work folder: " + root;
    return false;
  }
  // rflipcmd names the sub-folder of the turned copy, so it must pass as a single file name.
  if (!IsSafeFileName(rflipcmd)) {
    errorMsg = "the turn is no folder name: " + rflipcmd;
    return false;
  }
  return MakeRotatedCopy(log, *path, rflipcmd, limits, errorMsg);
}

}  // namespace albumist
