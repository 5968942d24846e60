// The save of a work from the design session: locally, into the cart through the template
// service, or (with the export engine) into an archive.
#include <filesystem>
#include <memory>

#include "app/fileutils.h"
#include "app/safenames.h"
#include "app/textutils.h"
#include "designer/designsession.h"
#include "designer/flexxml.h"
#include "designer/movierequest.h"
#include "services/tmpoperations.h"

namespace albumist {
namespace {

constexpr const char* kPreparingPrompt = "数据准备中...";
constexpr const char* kSavingLocalPrompt = "正在保存本地作品中...";
constexpr const char* kSubmittingPrompt = "正在提交作品中...";
constexpr const char* kWorkFolderError = "创建用户目录制败 ";
constexpr const char* kContinueQuestion = "是否继续?";
constexpr const char* kNoExportWithEmptySlots = "不能继续导出!";
constexpr const char* kKeepEditing = "照片位置常未填充完成，建议继续编辑!";
constexpr const char* kCart = "1";

std::string FileNamePart(const std::string& path) {
  const std::string normalized = NormalizeSeparators(path);
  const size_t slash = normalized.find_last_of('/');
  return slash == std::string::npos ? normalized : normalized.substr(slash + 1);
}

}  // namespace

void DesignSession::AddToCart(const std::string& ToCart, bool IsExport) {
  if (hasAddToCart) return;
  FIsExport = IsExport;
  StorePhotoLists();
  if (work.saveBookName.empty() && work.book) work.saveBookName = work.book->BookTitle;
  std::string name = work.saveBookName;
  if (!ports.editSaveName || !ports.editSaveName(name)) return;
  work.saveBookName = name;
  ShowProgress(10, 1, kPreparingPrompt);
  if (ports.callFunction) ports.callFunction(HostCall("SaveCallBack", ToCart));
}

void DesignSession::BeforeCreateNewWork(const std::string& toCard, const std::string& xmlBook,
                                        const std::string& Base64Image) {
  if (isSaving) return;
  StorePhotoLists();
  isSaving = true;
  auto book = std::make_unique<TBook>();
  bool ok = true;
  std::string message;
  if (!progressShown) ShowProgress(10, static_cast<int>(lists.imported.size()) + 1, kPreparingPrompt);
  if (ports.enableMainWindow) ports.enableMainWindow(false);

  if (!EnsureFolder(work.userWorkRoot)) {
    ok = false;
    message = kWorkFolderError;
  }
  std::string workXml;
  if (ok) {
    ShowProgress(progress.maximum, 2, kSavingLocalPrompt);
    ok = FlexXMLToBookXML(xmlBook, workXml, *book, message);
  }
  if (ok) {
    // The user's own files beside the reduced copies; a copy made before stays.
    const std::string defaultFolder = work.userWorkRoot + kDefaultFolderName + "/";
    EnsureFolder(defaultFolder);
    for (size_t i = 0; i < lists.imported.size() && i < lists.localFiles.size(); ++i) {
      const std::string name = FileNamePart(lists.imported[i]);
      if (IsSafeFileName(name)) CopyFileTo(lists.localFiles[i], defaultFolder + name, false);
      ShowProgress(progress.maximum, progress.position + 1, progress.prompt);
    }
    // A failed conversion never reaches here, so it cannot replace book.xml with nothing.
    ok = SaveLoalGoods(workXml, *book, Base64Image, message);
  }
  book->BookTitle = work.saveBookName;
  if (ok) ok = WriteProductInfo(work, message);
  if (ok && !CheckAllPage(*book, message)) {
    if (FIsExport && app.config.FAllPageComLimit) {
      message += kNoExportWithEmptySlots;
    } else if (AskYesNo(app.ports, message + kContinueQuestion)) {
      ok = true;
      message.clear();
    } else {
      message = kKeepEditing;
    }
    if (!message.empty()) ok = false;
  }
  if (ok && toCard == kCart) {
    ShowProgress(progress.maximum, progress.position, kSubmittingPrompt);
    auto result = std::make_shared<TDesignArg>();
    result->toCard = toCard;
    result->book = std::move(book);
    const std::string ticket = app.config.FCookieValue;
    saveWorker = std::make_unique<BackgroundWorker>(
        "TDesignSave", app.log, app.mainThread, [this, result, ticket, Base64Image](std::stop_token) {
          result->BeforeDoSuccess =
              AddWorkToCart(app.config, *result->book, Base64Image, ticket, result->ServerWorkId, result->ErrorMsg);
          BackgroundWorker::PostResult([this, result] { OnCreateNewWork(std::move(*result)); });
        });
    return;
  }
  AfterCreateNewWork(toCard, "", std::move(book), ok, message);
}

bool DesignSession::SaveLoalGoods(const std::string& xml, const TBook& book, const std::string& Base64Image,
                                  std::string& ErrorMsg) {
  return WriteBookXml(work.userWorkRoot, xml, ErrorMsg) && mainData.SaveLocalGood(work, book, Base64Image, ErrorMsg);
}

void DesignSession::OnCreateNewWork(TDesignArg result) {
  DesignArg = std::move(result);
  Defer(10, [this] {
    AfterCreateNewWork(DesignArg.toCard, DesignArg.ServerWorkId, std::move(DesignArg.book), DesignArg.BeforeDoSuccess,
                       DesignArg.ErrorMsg);
  });
}

void DesignSession::AfterCreateNewWork(const std::string& toCard, const std::string& ServerWorkId,
                                       std::unique_ptr<TBook> saveBook, bool BeforeDoSuccess, std::string ErrorMsg) {
  bool ok = BeforeDoSuccess && saveBook;
  if (ok && toCard == kCart) {
    if (ports.setLoginCookie) ports.setLoginCookie();
    ok = mainData.SaveLocalCard(ServerWorkId, ServerWorkId, work, *saveBook, ErrorMsg);
    if (ok) {
      CartCopyProgress copyProgress;
      copyProgress.setProgress = [this](int maximum, int position, const std::string& prompt) {
        ShowProgress(maximum, position, prompt);
      };
      ok = CopyWorkToCart(app.config, work, ServerWorkId, *saveBook, copyProgress, ErrorMsg);
    }
  }
  HideProgress();
  if (ok) {
    if (ports.bringToFront) ports.bringToFront();
    ShowInfo(app.ports, kSaveSucceeded);
    saved = true;
  } else {
    ShowWarning(app.ports, kSaveFailedPrefix + ErrorMsg);
  }
  saveBook.reset();
  if (ok && toCard == kCart) {
    if (ports.setNextWorkStep) ports.setNextWorkStep(twsAddToCard);
    if (ports.addUploadTask) ports.addUploadTask(ServerWorkId);
    hasAddToCart = true;
  }
  isSaving = false;
  FIsExport = false;
  if (ports.enableMainWindow) ports.enableMainWindow(true);
}

}  // namespace albumist
