#pragma once
// The host side of the work designer: what the design window does for its movie, without the
// window. It answers the movie's calls, keeps the window's state (the four photo lists, the
// save flags, the arguments of deferred commands) and runs the save of the work. Made,
// used and destroyed on the main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "app/appcontext.h"
#include "app/backgroundworker.h"
#include "designer/commandtable.h"
#include "designer/designports.h"
#include "store/maindata.h"
#include "store/workfiles.h"
#include "store/workinfo.h"

namespace albumist {

inline constexpr const char* kSaveQuestion = "保存作品?";
inline constexpr const char* kFontUpdateQuestion = "确定更新字体吗？更新后请重新启动系统，下载的字体方能生效";
inline constexpr const char* kMoreFontsKeys = "MoreFonts";
inline constexpr const char* kSaveSucceeded = "保存成功";
inline constexpr const char* kSaveFailedPrefix = "保存失败，原因：";
inline constexpr const char* kChooseFolderTitle = "请选择目录";

// The result of a save waiting for its completion on the main thread.
struct TDesignArg {
  std::string toCard;
  std::string ServerWorkId;
  std::string ErrorMsg;
  std::unique_ptr<TBook> book;
  bool BeforeDoSuccess = false;
};

class DesignSession {
 public:
  // `work` is the current work, set up before the window opens; it and `mainData` outlive the
  // session. Loads the photo lists of the work folder.
  DesignSession(const AppContext& app, TMainData& mainData, TWorkInfo& work, DesignPorts ports);
  // Stores the photo lists; a save worker still running is stopped and its result dropped.
  ~DesignSession();
  DesignSession(const DesignSession&) = delete;
  DesignSession& operator=(const DesignSession&) = delete;

  // The movie's call, answered as the protocol says.
  std::string FlashCall(const std::string& request);

  // The movie's commands.
  std::string LoadEditorConfig() const;
  std::string GetTemplateData();
  std::string GetEmptyTemplateData(int32_t tmpID) const;
  bool GetFontsData(std::string& xml) const;
  bool getMoreMaterial(int32_t iType, int32_t sizeid, const std::string& jsonSelectedKeys);
  void PreViewWork(const std::string& preveiwxmkBook, const std::string& Base64ImageList);
  void SaveAllPreviewImg(const std::string& base64ImgList);

  // The main window's buttons and questions.
  void AddToCart(const std::string& ToCart, bool IsExport);
  void DoPreviewCallBack();
  // Asks the movie for the rendered pages of the electronic album.
  void SaveAllPreviewImgCallBack();
  // Asks whether to save when nothing was saved; always lets the window close.
  bool CheckCanClose();
  // The materials dialog's choice.
  void onsendClientStrBack(const std::string& sType, const std::string& jsonSelectedKeys);

  // The save ("SaveGood" and its completion).
  void BeforeCreateNewWork(const std::string& toCard, const std::string& xmlBook, const std::string& Base64Image);
  void AfterCreateNewWork(const std::string& toCard, const std::string& ServerWorkId, std::unique_ptr<TBook> saveBook,
                          bool BeforeDoSuccess, std::string ErrorMsg);

  void StorePhotoLists();

  const PhotoLists& Lists() const { return lists; }
  bool IsSaving() const { return isSaving; }
  bool Saved() const { return saved; }
  bool HasAddToCart() const { return hasAddToCart; }
  // True while the save worker submits the work.
  bool Submitting() const { return saveWorker && !saveWorker->Finished(); }

 private:
  void BindCommands();
  void TimerGetMaterial();
  void TimerGetMaterialBack();
  void TimerGrenPreview();
  void UpdateFonts();
  void Defer(int delayMs, std::function<void()> task);
  void ShowProgress(int maximum, int position, const std::string& prompt);
  void HideProgress();
  void OnCreateNewWork(TDesignArg result);
  bool SaveLoalGoods(const std::string& xml, const TBook& book, const std::string& Base64Image, std::string& ErrorMsg);

  const AppContext& app;
  TMainData& mainData;
  TWorkInfo& work;
  DesignPorts ports;
  CommandTable table;

  PhotoLists lists;
  bool FIsExport = false;
  bool isSaving = false;
  bool saved = false;
  bool hasAddToCart = false;
  bool progressShown = false;
  ProgressState progress;
  int32_t FType = 0;
  int32_t FSizeId = 0;
  std::string FjsonSelectedKeys;
  std::string FpreveiwxmkBook;
  std::string FBase64ImageList;
  TDesignArg DesignArg;
  std::unique_ptr<BackgroundWorker> saveWorker;
};

}  // namespace albumist
