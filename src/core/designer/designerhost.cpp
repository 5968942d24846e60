/*
 * Runs the state shared by both designer windows between the movie and the host. FlashCall routes
 * every movie call through the command table, first noting whether it is the awaited answer to
 * "SaveCallBack". Import work is deferred to a timer so its dialogs open after the call returns.
 * The change counters decide when the work counts as saved. The photo lists are read at
 * construction and written after each import and on destruction.
 */
#include "designer/designerhost.h"

#include <pugixml.hpp>

#include "foundation/fileutils.h"
#include "foundation/numbertext.h"
#include "designer/movierequest.h"
#include "imaging/imageheader.h"
#include "foundation/textutils.h"
#include "store/photoimport.h"

namespace albumist {
namespace {

// Whether a movie call names `command`, read from its name alone: a call the dispatcher refuses
// for its arguments still counts.
bool IsCallNamed(const std::string& request, const char* command) {
  // Minimal parsing is enough to read the root "invoke" element's name attribute; text that does
  // not parse never counts as the named call.
  pugi::xml_document doc;
  if (!doc.load_buffer(request.data(), request.size(), pugi::parse_minimal, pugi::encoding_utf8)) return false;
  return EqualsIgnoreCaseAscii(doc.child("invoke").attribute("name").value(), command);
}

}  // namespace

DesignerHost::DesignerHost(const AppContext& app, TMainData& mainData, TWorkInfo& work, DesignPorts ports,
                           const std::vector<CommandSignature>& commands, const char* workAnswer,
                           PhotoImportVariant importVariant)
    : app(app), mainData(mainData), work(work), ports(std::move(ports)), table(commands), workAnswer(workAnswer),
      importVariant(std::move(importVariant)) {
  // A read failure leaves all four lists empty rather than partly filled.
  if (!ReadPhotoLists(work.userWorkRoot, lists)) lists = {};
  using Args = std::vector<MovieArgument>;
  table.Bind("ImportPhotos", [this](const Args& a, std::string&) {
    double scale = 0;
    // A scale that does not parse as a number becomes 0.
    if (!TextToDouble(a[1].text, scale)) scale = 0;
    return Import(a[0].text, scale, a[2].text);
  });
  table.Bind("WorkChanged", [this](const Args&, std::string&) {
    NoteChange();
    return true;
  });
}

DesignerHost::~DesignerHost() { StorePhotoLists(); }

std::string DesignerHost::FlashCall(const std::string& request) {
  // The wait ends on the named answer even when Dispatch then refuses its arguments.
  const bool asked = awaitingWork && IsCallNamed(request, workAnswer);
  if (asked) awaitingWork = false;
  // A call that arrives while a dialog of this one is open is a call of its own.
  const bool outer = handingOverAskedWork;
  handingOverAskedWork = asked;
  std::string reply = table.Dispatch(request);
  handingOverAskedWork = outer;
  return reply;
}

void DesignerHost::AskMovieForWork(const std::string& toCard) {
  awaitingWork = true;
  askedSaveCancelled = false;
  if (ports.callFunction) ports.callFunction(HostCall("SaveCallBack", toCard));
}

void DesignerHost::CancelAskedSave() {
  if (!awaitingWork) return;
  awaitingWork = false;
  askedSaveCancelled = true;
  if (progressShown) HideProgress();
  EnableMainWindow(true);
}

bool DesignerHost::LoggedInForCart() {
  if (!app.config.FLogined && ports.runLogin) ports.runLogin();
  return app.config.FLogined;
}

bool DesignerHost::Import(const std::string& workId, double scale, const std::string& callBackFunName) {
  Fworkid = workId;
  Fscale = scale;
  FcallBackFunName = callBackFunName;
  // Deferred so the file chooser opens after the movie call has returned, not inside it.
  Defer(kDeferMs, [this] { TimerImport(); });
  return true;
}

void DesignerHost::TimerImport() {
  const std::vector<std::string> chosen =
      ports.choosePhotos ? ports.choosePhotos(importVariant.filter) : std::vector<std::string>{};
  if (!chosen.empty()) {
    PhotoImportOptions options;
    options.workFolder = work.userWorkRoot;
    options.scale = Fscale;
    if (importVariant.fitsWorkBox && work.book) {
      const ImportBox box = PhotoImportBoxOf(*work.book);
      options.maxWidth = box.width;
      options.maxHeight = box.height;
    }
    options.limits = ImageLimitsOf(app.config);
    options.log = app.log;
    RunPhotoImportDialog(app, options, chosen, lists);
    // A client killed before its next save still lists every photo imported so far.
    StorePhotoLists();
    // The movie hears about every chosen file that is in the lists, also from earlier imports.
    TImagesList images;
    BuildImagesList(chosen, lists, importVariant.withScale, images);
    std::string xml, errorMsg;
    if (ImagesListXml(images, xml, errorMsg) && ports.callFunction) ports.callFunction(HostCall(FcallBackFunName, xml));
  }
  // Made again after every import attempt, also a cancelled one; the assignment destroys the
  // previous copier.
  photoCopier = std::make_unique<TCopyFile>(app.log, work.userWorkRoot, lists.imported, lists.localFiles);
}

bool DesignerHost::CheckCanClose() {
  // Only a save this close waits for may keep the window; an earlier one turned back from does not.
  askedSaveCancelled = false;
  // Returns true on every path; the question only decides whether a save starts or the work is
  // left unsaved.
  if (awaitingWork || SaveRunning()) return true;
  if (Saved()) return true;
  if (AskYesNo(app.ports, kSaveQuestion))
    SaveBeforeClosing();
  else
    LeaveUnsaved();
  return true;
}

void DesignerHost::StorePhotoLists() {
  std::string errorMsg;
  if (!EnsureFolder(work.userWorkRoot) || !WritePhotoLists(work.userWorkRoot, lists, errorMsg))
    WriteLog(app.log, "保存照片列表失败，原因：" + errorMsg);
}

void DesignerHost::Defer(int delayMs, std::function<void()> task) {
  // Without a timer port the task is posted to the main thread and the delay is ignored.
  if (ports.deferOnce)
    ports.deferOnce(delayMs, std::move(task));
  else
    PostToMainThread(app.mainThread, std::move(task));
}

void DesignerHost::ShowProgress(int maximum, int position, const std::string& prompt) {
  // Kept so AdvanceProgress can step the position by one with the same maximum and prompt.
  progress = {maximum, position, prompt};
  progressShown = true;
  if (ports.showProgress) ports.showProgress(progress);
}

void DesignerHost::HideProgress() {
  progressShown = false;
  if (ports.hideProgress) ports.hideProgress();
}

void DesignerHost::CopyUserFilesToDefault() {
  CopyImportedPhotosToDefault(work.userWorkRoot, lists, [this] { AdvanceProgress(); });
}

void DesignerHost::ReportSave(bool ok, const std::string& errorMsg) {
  if (ok) {
    if (ports.bringToFront) ports.bringToFront();
    ShowInfo(app.ports, kSaveSucceeded);
    saved = true;
    // Saved() compares this with the live count: if the page handed over at 3 changes and reported
    // a fourth while saving, changes is 4 and savedChanges 3, so the work still counts as unsaved.
    savedChanges = savingChanges;
  } else {
    ShowWarning(app.ports, kSaveFailedPrefix + errorMsg);
  }
}

}  // namespace albumist
