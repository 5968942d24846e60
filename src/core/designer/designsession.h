#pragma once
// The host side of the work designer: what the design window does for its movie, without the
// window. It answers the movie's calls (configuration, template, fonts, text pictures, photos,
// materials, preview, album) and runs the save of the work locally, into the cart or into an
// export archive. Made, used and destroyed on the main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/backgroundworker.h"
#include "designer/designerhost.h"
#include "designer/workjournal.h"
#include "store/workexport.h"

namespace albumist {

inline constexpr const char* kFontUpdateQuestion = "确定更新字体吗？更新后请重新启动系统，下载的字体方能生效";
inline constexpr const char* kMoreFontsKeys = "MoreFonts";

// The result of a save waiting for its completion on the main thread.
struct TDesignArg {
  std::string toCard;
  std::string ServerWorkId;
  std::string ErrorMsg;
  std::unique_ptr<TBook> book;
  bool BeforeDoSuccess = false;
};

class DesignSession : public DesignerHost {
 public:
  // `work` is the current work, set up before the window opens; it and `mainData` outlive the
  // session.
  DesignSession(const AppContext& app, TMainData& mainData, TWorkInfo& work, DesignPorts ports);
  // A save or export worker still running is stopped and its result dropped.
  ~DesignSession() override;

  // The movie's commands.
  std::string LoadEditorConfig() const;
  std::string GetTemplateData();
  std::string GetEmptyTemplateData(int32_t tmpID) const;
  bool GetFontsData(std::string& xml) const;
  bool getMoreMaterial(int32_t iType, int32_t sizeid, const std::string& jsonSelectedKeys);
  void PreViewWork(const std::string& preveiwxmkBook, const std::string& Base64ImageList);
  void SaveAllPreviewImg(const std::string& base64ImgList);

  // A work reopened from this computer with a journal of changes its "book.xml" lacks: asks
  // whether to restore them, before the page asks for the work. Yes puts the journal's work in
  // memory (unsaved); No, or a journal that does not read as a work, removes the journal.
  bool HasJournalToOffer() const { return work.workmode == twEdit && HasJournal(work.userWorkRoot); }
  void OfferJournal();

  // The main window's buttons.
  void AddToCart(const std::string& ToCart, bool IsExport);
  void DoPreviewCallBack();
  // Asks the movie for the rendered pages of the electronic album.
  void SaveAllPreviewImgCallBack();
  // The materials dialog's choice.
  void onsendClientStrBack(const std::string& sType, const std::string& jsonSelectedKeys);

  // The save ("SaveGood" and its completion). `changesHandedOver` is the count of changes the
  // page had reported when it handed this work over.
  void BeforeCreateNewWork(const std::string& toCard, const std::string& xmlBook, const std::string& Base64Image,
                           uint64_t changesHandedOver);
  void AfterCreateNewWork(const std::string& toCard, const std::string& ServerWorkId, std::unique_ptr<TBook> saveBook,
                          bool BeforeDoSuccess, std::string errorMsg);

  bool HasAddToCart() const { return hasAddToCart; }
  // True while the save or export worker runs.
  bool Submitting() const override {
    return (saveWorker && !saveWorker->Finished()) || (exportWorker && !exportWorker->Finished());
  }

  // The waits of the export worker; tests and the tool make them 0.
  ExportTimings exportTimings;

 protected:
  void SaveBeforeClosing() override { AddToCart("0", false); }
  void LeaveUnsaved() override { journal.Discard(); }

 private:
  void BindCommands();
  // Beside the journal of a work never saved: what its row would hold ("newwork.xml"), so that
  // a crash before its first save can still offer it back.
  void KeepCardOfNewWork();
  // Before the movie is asked for the work, or before a work the page handed over on its own is
  // saved: the login for a cart, the name or export dialog. False when the customer stops.
  bool PrepareSave(const std::string& toCard, bool IsExport);
  // "SaveGood" that no "SaveCallBack" asked for: the page's own save or cart button. The host's
  // part of the request runs once the call has returned.
  void SaveWorkFromPage(const std::string& toCard, const std::string& xmlBook, const std::string& Base64Image);
  void TimerGetMaterial();
  void TimerGetMaterialBack();
  void TimerGrenPreview();
  void UpdateFonts();
  bool RunExportDialog(const std::string& name);
  void OnCreateNewWork(TDesignArg result);
  void OnExport(bool ActionSuccess, const std::string& errorMsg);
  void AfterExport(bool ActionSuccess, const std::string& errorMsg);
  bool SaveLoalGoods(const std::string& xml, const TBook& book, const std::string& Base64Image, std::string& errorMsg);

  bool FIsExport = false;
  bool hasAddToCart = false;
  int32_t FType = 0;
  int32_t FSizeId = 0;
  std::string FjsonSelectedKeys;
  std::string FpreveiwxmkBook;
  std::string FBase64ImageList;
  std::string exportFolder;
  bool ExportActionSuccess = false;
  std::string ExportErrorMsg;
  TDesignArg DesignArg;
  std::unique_ptr<BackgroundWorker> saveWorker;
  std::unique_ptr<TExportThread> exportWorker;
  WorkJournal journal;
  std::optional<std::string> newWorkCardName;  // the name the new work's card holds, once kept
};

}  // namespace albumist
