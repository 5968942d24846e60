#pragma once
// What the two designer windows have in common for their movies: the command table the movie
// calls, the window's four photo lists with the import that fills them and the background copy,
// the save flags, the progress dialog and the one-shot timer. Made, used and destroyed on the
// main thread; the work designer's and the photo-print designer's sessions build on it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/appcontext.h"
#include "designer/commandtable.h"
#include "designer/designports.h"
#include "imaging/photocopier.h"
#include "store/maindata.h"
#include "store/workfiles.h"
#include "store/workinfo.h"

namespace albumist {

inline constexpr const char* kSaveQuestion = "保存作品?";
inline constexpr const char* kSaveSucceeded = "保存成功";
inline constexpr const char* kSaveFailedPrefix = "保存失败，原因：";
inline constexpr const char* kChooseFolderTitle = "请选择目录";
inline constexpr const char* kPreparingPrompt = "数据准备中...";
inline constexpr const char* kSavingLocalPrompt = "正在保存本地作品中...";
inline constexpr const char* kSubmittingPrompt = "正在提交作品中...";
inline constexpr const char* kUserFolderError = "创建用户目录制败 ";
inline constexpr int kDeferMs = 10;

// How a designer imports photos: its file filter, whether copies fit the work's box, and
// whether the movie hears each photo's factor.
struct PhotoImportVariant {
  std::string filter;
  bool fitsWorkBox = false;
  bool withScale = false;
};

class DesignerHost {
 public:
  // Loads the photo lists of the work folder ("localfile.txt" decides, as for a work opened the
  // first time all four start empty). `workAnswer` is the movie's command that hands the work
  // over ("SaveGood", "SavePrinting").
  DesignerHost(const AppContext& app, TMainData& mainData, TWorkInfo& work, DesignPorts ports,
               const std::vector<CommandSignature>& commands, const char* workAnswer,
               PhotoImportVariant importVariant);
  // Stores the photo lists.
  virtual ~DesignerHost();
  DesignerHost(const DesignerHost&) = delete;
  DesignerHost& operator=(const DesignerHost&) = delete;

  // The movie's call, answered as the protocol says.
  std::string FlashCall(const std::string& request);

  // "ImportPhotos": records the values and runs the import once the call has returned.
  bool Import(const std::string& workId, double scale, const std::string& callBackFunName);
  // Asks whether to save when the work is not saved as it is now; always lets the window close.
  // A save already under way is not asked for again.
  bool CheckCanClose();
  void StorePhotoLists();

  const PhotoLists& Lists() const { return lists; }
  bool IsSaving() const { return isSaving; }
  // True while a save's worker (the shop's answer, an export) is still running.
  virtual bool Submitting() const = 0;
  // True once a save succeeded and the page reported no change ("WorkChanged") since it handed
  // that save its work.
  bool Saved() const { return saved && savedChanges == changes; }
  // True from "SaveCallBack" until the movie hands the work over (also with an answer the
  // dispatcher refuses: the page had nothing to hand over) or says it will not.
  bool AwaitingWork() const { return awaitingWork; }
  // True when the page answered the last "SaveCallBack" with "SaveCancelled": the customer went
  // back to edit instead of saving. A close that asked for that save must not go on.
  bool SaveWasCancelled() const { return askedSaveCancelled; }
  // True while a save runs or waits for its turn; the window must not go before it ends.
  bool SaveRunning() const { return saveQueued || isSaving || Submitting(); }

 protected:
  // Starts a save without cart ("0") when the window closes unsaved.
  virtual void SaveBeforeClosing() = 0;
  // The customer leaves without saving what changed.
  virtual void LeaveUnsaved() {}

  // Sends "SaveCallBack"; the movie answers with `workAnswer`, or (the work designer) with
  // "SaveCancelled". The progress dialog waits for the work: the page may ask the customer
  // first, and nothing may cover its question.
  void AskMovieForWork(const std::string& toCard);
  // The page will not hand over the work "SaveCallBack" asked for: the save ends here, with
  // nothing written and the main window usable again.
  void CancelAskedSave();
  // True when the work-answer call being dispatched is the answer to "SaveCallBack".
  bool WorkWasAskedFor() const { return handingOverAskedWork; }
  // A cart needs a customer: when nobody is logged in the main window's login runs first. False
  // when still nobody is (the customer cancelled).
  bool LoggedInForCart();
  // The save that starts now holds the changes the page had reported when it handed the work over.
  void BeginSaveOf(uint64_t changesHandedOver) { savingChanges = changesHandedOver; }
  uint64_t Changes() const { return changes; }
  // The work in memory changed without the page telling (a restore), so it counts as unsaved.
  void NoteChange() { ++changes; }

  void Defer(int delayMs, std::function<void()> task);
  void ShowProgress(int maximum, int position, const std::string& prompt);
  void AdvanceProgress() { ShowProgress(progress.maximum, progress.position + 1, progress.prompt); }
  void HideProgress();
  void EnableMainWindow(bool enabled) {
    if (ports.enableMainWindow) ports.enableMainWindow(enabled);
  }
  // The user's own files of the imported photos beside their copies in "Default/"; a copy that
  // is there already stays. Advances the progress per photo.
  void CopyUserFilesToDefault();
  // The end of a save: the box or the warning; a success marks the work saved as of the changes
  // its hand-over held.
  void ReportSave(bool ok, const std::string& errorMsg);

  const AppContext& app;
  TMainData& mainData;
  TWorkInfo& work;
  DesignPorts ports;
  CommandTable table;
  PhotoLists lists;
  bool isSaving = false;
  // A save the page started on its own waits for its timer.
  bool saveQueued = false;
  bool progressShown = false;
  ProgressState progress;

 private:
  void TimerImport();

  const char* const workAnswer;
  const PhotoImportVariant importVariant;
  std::string Fworkid;
  double Fscale = 0;
  std::string FcallBackFunName;
  std::unique_ptr<TCopyFile> photoCopier;
  bool saved = false;
  bool awaitingWork = false;
  bool askedSaveCancelled = false;
  bool handingOverAskedWork = false;
  // Changes the page reported, the count the running save holds, and the count the last
  // successful save held.
  uint64_t changes = 0;
  uint64_t savingChanges = 0;
  uint64_t savedChanges = 0;
};

}  // namespace albumist
