// The save of a work from the design session: locally, into the cart through the template
// service, or (with the export engine) into an archive.
#include <chrono>
#include <memory>

#include "foundation/fileutils.h"
#include "foundation/localtime.h"
#include "foundation/textutils.h"
#include "designer/designsession.h"
#include "designer/flexxml.h"
#include "designer/movierequest.h"
#include "services/tmpoperations.h"

namespace albumist {
namespace {

constexpr const char* kContinueQuestion = "是否继续?";
constexpr const char* kNoExportWithEmptySlots = "不能继续导出!";
constexpr const char* kKeepEditing = "照片位置常未填充完成，建议继续编辑!";
// A `toCard` equal to this takes the cart path, or the export path when FIsExport is set; with any
// other value the save ends after the local files are written.
constexpr const char* kCart = "1";

}  // namespace

// Does nothing once a cart save has succeeded (hasAddToCart), or when preparation is refused or
// cancelled.
void DesignSession::AddToCart(const std::string& ToCart, bool IsExport) {
  if (hasAddToCart || !PrepareSave(ToCart, IsExport)) return;
  AskMovieForWork(ToCart);
}

// FIsExport is set before any return, so the later steps see this attempt's mode. A cart save that
// is no export needs a login, and an unnamed work takes its book title. An edited name is stored
// only when the name editor accepts it; exports take the name through the export dialog instead.
bool DesignSession::PrepareSave(const std::string& toCard, bool IsExport) {
  FIsExport = IsExport;
  StorePhotoLists();
  if (toCard == kCart && !IsExport && !LoggedInForCart()) return false;
  if (work.saveBookName.empty() && work.book) work.saveBookName = work.book->BookTitle;
  std::string name = work.saveBookName;
  if (IsExport) return RunExportDialog(name);
  if (!ports.editSaveName || !ports.editSaveName(name)) return false;
  work.saveBookName = name;
  return true;
}

void DesignSession::SaveWorkFromPage(const std::string& toCard, const std::string& xmlBook,
                                     const std::string& Base64Image) {
  // saveQueued refuses further page requests while this one waits for its deferred start. The
  // change count is taken now, when the page hands over its book, not after the delay.
  if (hasAddToCart || isSaving || saveQueued) return;
  saveQueued = true;
  const uint64_t handedOver = Changes();
  Defer(kDeferMs, [this, toCard, xmlBook, Base64Image, handedOver] {
    // isSaving is checked again because a save may have begun during the delay; saveQueued is
    // cleared either way, so the page can ask again.
    const bool go = !isSaving && PrepareSave(toCard, false);
    saveQueued = false;
    if (go) BeforeCreateNewWork(toCard, xmlBook, Base64Image, handedOver);
  });
}

bool DesignSession::RunExportDialog(const std::string& name) {
  // The contact as the work holds it; a new order number, the name as given, this product's size
  // and the customer now logged in.
  ExportOrder order = ExportOrderOf(work);
  // The order number reads 导出印刷-<name>-<local time as %Y%m%d %H-%M-%S>; the order is kept on the
  // work only once the dialog accepts it.
  order.orderNo =
      FillTemplate("导出印刷-%s-%s", {name, FormatLocalTime("%Y%m%d %H-%M-%S", std::chrono::system_clock::now())});
  order.workName = name;
  order.sizeName = work.productinfo.pp_sizename;
  order.memberName = ports.loggedInUserMail ? ports.loggedInUserMail() : std::string();
  if (!ports.exportDialog || !ports.exportDialog(order)) return false;
  KeepExportOrder(work, order);
  return true;
}

void DesignSession::BeforeCreateNewWork(const std::string& toCard, const std::string& xmlBook,
                                        const std::string& Base64Image, uint64_t changesHandedOver) {
  if (isSaving) return;
  StorePhotoLists();
  // Cancelling the folder choice returns before isSaving is set or the window is disabled, so only
  // the progress needs hiding.
  if (toCard == kCart && FIsExport) {
    const auto folder = ports.chooseFolder ? ports.chooseFolder(kChooseFolderTitle) : std::nullopt;
    if (!folder) {
      HideProgress();
      return;
    }
    exportFolder = *folder;
  }
  // From here the window stays disabled until AfterExport or AfterCreateNewWork runs; each path
  // below leads to one of them, directly or through a worker. HandedOver records the book this
  // save writes, for SaveSucceeded to compare against.
  isSaving = true;
  BeginSaveOf(changesHandedOver);
  journal.HandedOver(xmlBook);
  ExportActionSuccess = false;
  ExportErrorMsg.clear();
  auto book = std::make_unique<TBook>();
  bool ok = true;
  std::string message;
  if (!progressShown) ShowProgress(10, static_cast<int>(lists.imported.size()) + 1, kPreparingPrompt);
  EnableMainWindow(false);

  if (!EnsureFolder(work.userWorkRoot)) {
    ok = false;
    message = kUserFolderError;
  }
  std::string workXml;
  if (ok) {
    ShowProgress(progress.maximum, 2, kSavingLocalPrompt);
    ok = FlexXMLToBookXML(xmlBook, workXml, *book, message);
  }
  if (ok) {
    CopyUserFilesToDefault();
    // A failed conversion never reaches here, so it cannot replace book.xml with nothing. The
    // description goes first: the row lists the work only once its folder is whole.
    ok = WriteProductInfo(work, message) && SaveLoalGoods(workXml, *book, Base64Image, message);
  }
  book->BookTitle = work.saveBookName;
  // The page check runs after the local save. Exports under FAllPageComLimit fail outright;
  // otherwise the customer's yes continues as if the check had passed, and a no fails with the
  // advice to keep editing. A failure keeps the journal, since SaveSucceeded is called only on
  // success.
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
  // Cart saves go on off the main thread. Exports run through TExportThread, which reports to
  // OnExport; other saves run through a worker whose shared result returns via OnCreateNewWork.
  // The login ticket is read here and captured by value.
  if (ok && toCard == kCart) {
    ShowProgress(progress.maximum, progress.position, kSubmittingPrompt);
    if (FIsExport) {
      ExportTarget target;
      target.savedir = exportFolder;
      target.saveBack = [this](bool success, const std::string& errorMsg) { OnExport(success, errorMsg); };
      target.progressEvent = [this](int maximum, int position, const std::string& prompt) {
        ShowProgress(maximum, position, prompt);
      };
      target.timings = exportTimings;
      exportWorker = std::make_unique<TExportThread>(app, work, *book, std::move(target));
      return;
    }
    auto result = std::make_shared<TDesignArg>();
    result->toCard = toCard;
    result->book = std::move(book);
    const std::string ticket = app.config.FCookieValue;
    saveWorker = std::make_unique<BackgroundWorker>(
        "TDesignSave", app.log, app.mainThread, [this, result, ticket, Base64Image](const JobLink& job) {
          result->BeforeDoSuccess =
              AddWorkToCart(app.config, *result->book, Base64Image, ticket, result->ServerWorkId, result->ErrorMsg);
          job.PostResult([this, result] { OnCreateNewWork(std::move(*result)); });
        });
    return;
  }
  AfterCreateNewWork(toCard, "", std::move(book), ok, message);
}

bool DesignSession::SaveLoalGoods(const std::string& xml, const TBook& book, const std::string& Base64Image,
                                  std::string& errorMsg) {
  // The row is written only after book.xml has been, so a listed work has its book.
  return WriteBookXml(work.userWorkRoot, xml, errorMsg) && mainData.SaveLocalGood(work, book, Base64Image, errorMsg);
}

void DesignSession::OnExport(bool ActionSuccess, const std::string& errorMsg) {
  ExportActionSuccess = ActionSuccess;
  ExportErrorMsg = errorMsg;
  // Kept in members because the deferred task reads them when it runs, a second later.
  Defer(1000, [this] { AfterExport(ExportActionSuccess, ExportErrorMsg); });
}

void DesignSession::AfterExport(bool ActionSuccess, const std::string& errorMsg) {
  HideProgress();
  ReportSave(ActionSuccess, errorMsg);
  if (ActionSuccess) journal.SaveSucceeded();
  isSaving = false;
  FIsExport = false;
  EnableMainWindow(true);
}

void DesignSession::OnCreateNewWork(TDesignArg result) {
  DesignArg = std::move(result);
  Defer(10, [this] {
    AfterCreateNewWork(DesignArg.toCard, DesignArg.ServerWorkId, std::move(DesignArg.book), DesignArg.BeforeDoSuccess,
                       DesignArg.ErrorMsg);
  });
}

void DesignSession::AfterCreateNewWork(const std::string& toCard, const std::string& ServerWorkId,
                                       std::unique_ptr<TBook> saveBook, bool BeforeDoSuccess, std::string errorMsg) {
  // A missing book counts as failure, whatever the earlier step reported.
  bool ok = BeforeDoSuccess && saveBook;
  if (ok && toCard == kCart) {
    if (ports.setLoginCookie) ports.setLoginCookie();
    // The cart folder is filled before its entry is recorded: an entry, once there, is uploaded
    // from a whole folder even when the client is killed in between.
    CartCopyProgress copyProgress;
    copyProgress.setProgress = [this](int maximum, int position, const std::string& prompt) {
      ShowProgress(maximum, position, prompt);
    };
    ok = CopyWorkToCart(app.config, work, ServerWorkId, *saveBook, copyProgress, errorMsg) &&
         mainData.SaveLocalCard(ServerWorkId, ServerWorkId, work, *saveBook, errorMsg);
  }
  HideProgress();
  ReportSave(ok, errorMsg);
  // The journal goes only on success, and only when the page kept nothing newer than what it
  // handed over.
  if (ok) journal.SaveSucceeded();
  saveBook.reset();
  if (ok && toCard == kCart) {
    if (ports.setNextWorkStep) ports.setNextWorkStep(twsAddToCard);
    if (ports.addUploadTask) ports.addUploadTask(ServerWorkId);
    // From now on AddToCart and SaveWorkFromPage do nothing for this session.
    hasAddToCart = true;
  }
  isSaving = false;
  FIsExport = false;
  EnableMainWindow(true);
}

}  // namespace albumist
