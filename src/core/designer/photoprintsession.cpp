/*
 * Hosts the photo-print designer movie: it binds four movie commands, answers with the
 * configuration, the goods settings and a stored work, and runs the save the movie hands over
 * through "SavePrinting". A save writes the work locally. When the cart was asked for, it also
 * submits the cart order on a BackgroundWorker, whose result comes back to the main thread in
 * AfterSubmit. isSaving blocks a second save. Every path after isSaving is set ends in Finish,
 * which tells the movie through "SavePrintingBack", re-enables the main window and, for the cart,
 * queues the upload of the new cart folder.
 */
#include "designer/photoprintsession.h"

#include <unordered_set>

#include "foundation/digest.h"
#include "foundation/fileutils.h"
#include "foundation/safenames.h"
#include "foundation/textutils.h"
#include "designer/editorconfigreply.h"
#include "designer/movierequest.h"
#include "services/tmpoperations.h"

namespace albumist {
namespace {

// The cart test compares toCard exactly with "1"; the local-only test ignores letter case.
constexpr const char* kCart = "1";
constexpr const char* kLocalOnly = "0";
// The host call that ends every save the movie handed over: "1" saved (and in the cart when it
// asked for that), "0" not. Its reply to "SavePrinting" comes before the shop has answered.
constexpr const char* kSaveEndedCall = "SavePrintingBack";

}  // namespace

// What the submission hands back to the main thread.
struct PhotoPrintSession::Submission {
  std::string toCard;
  std::string cardXML;
  // workOrder, read from the movie's work XML, supplies the photo list; cartOrder, read from the
  // card XML, is what gets submitted.
  TPrintingOrder workOrder;
  TPrintingOrder cartOrder;
  // The login cookie value, copied on the main thread before the worker starts.
  std::string ticket;
  std::string serverWorkId;
  std::string errorMsg;
  // ok, serverWorkId and errorMsg are written by the worker and read in AfterSubmit.
  bool ok = false;
};

PhotoPrintSession::PhotoPrintSession(const AppContext& app, TMainData& mainData, TWorkInfo& work, DesignPorts ports)
    : DesignerHost(app, mainData, work, std::move(ports), PhotoDesignerCommands(), "SavePrinting",
                   {"照片|*.jpg;*.jpeg;*.heic;*.heif;*.avif;*.webp;*.tif;*.tiff", false, false}) {
  using Args = std::vector<MovieArgument>;
  table.Bind("LoadEditorConfig", [this](const Args&, std::string& reply) {
    reply = TextReply(LoadEditorConfig());
    return true;
  });
  table.Bind("GetPrintingGoods", [this](const Args&, std::string& reply) {
    std::string xml;
    if (!GetPrintingGoods(xml)) return false;
    reply = TextReply(xml);
    return true;
  });
  table.Bind("LoadWorks", [this](const Args& a, std::string& reply) {
    std::string xml;
    if (!LoadWorks(a[0].text, xml)) return false;
    reply = TextReply(xml);
    return true;
  });
  // Leaves the reply untouched; the outcome reaches the movie later through "SavePrintingBack".
  table.Bind("SavePrinting", [this](const Args& a, std::string&) {
    SavePrinting(a[0].text, a[1].text, a[2].text, a[3].text);
    return true;
  });
}

// Reset in the body, before the other members are destroyed, because the worker's job captures
// this.
PhotoPrintSession::~PhotoPrintSession() { submitter.reset(); }

// false: this designer gets no template image address.
std::string PhotoPrintSession::LoadEditorConfig() const { return EditorConfigXml(app.config, work, false); }

bool PhotoPrintSession::GetPrintingGoods(std::string& xml) const {
  return ReadTextFile(app.config.FPrintingGoodsSettingXML, xml);
}

bool PhotoPrintSession::LoadWorks(const std::string& workIdText, std::string& xml) const {
  xml.clear();
  // Only an id that WorkId::Parse accepts becomes a folder path; a refused id is logged and fails
  // the call.
  const auto workId = WorkId::Parse(workIdText);
  if (!workId) {
    WriteLog(app.log, "LoadWorks: refused work id " + workIdText);
    return false;
  }
  const std::string path = workId->Folder(app.config) + "/book.xml";
  // A work without "book.xml" still succeeds, with an empty xml.
  if (FileExists(NormalizeSeparators(path))) ReadTextFile(NormalizeSeparators(path), xml);
  return true;
}

void PhotoPrintSession::AddToCart(const std::string& ToCart) { AskMovieForWork(ToCart); }

void PhotoPrintSession::SavePrinting(const std::string& toCard, const std::string& xmlBook, const std::string& CoverImage,
                                     const std::string& cardXMLBook) {
  if (isSaving) return;
  const uint64_t handedOver = Changes();
  // A cart save without a login ends here, before isSaving is set, and the movie is told "0".
  if (toCard == kCart && !LoggedInForCart()) {
    HideProgress();
    TellMovieSaveEnded(false);
    return;
  }
  isSaving = true;
  BeginSaveOf(handedOver);
  auto submission = std::make_shared<Submission>();
  submission->toCard = toCard;
  submission->cardXML = cardXMLBook;
  if (!progressShown) ShowProgress(10, 1, kPreparingPrompt);
  // The main window stays disabled until Finish re-enables it.
  EnableMainWindow(false);

  bool ok = EnsureFolder(work.userWorkRoot);
  std::string message = ok ? "" : kUserFolderError;
  if (ok) {
    ShowProgress(progress.maximum, 2, kSavingLocalPrompt);
    // Both orders must parse before anything is written; if the first fails, the second is not
    // read.
    ok = LoadPrintingOrder(xmlBook, submission->workOrder, message) &&
         LoadPrintingOrder(cardXMLBook, submission->cartOrder, message);
  }
  if (ok) {
    CopyUserFilesToDefault();
    ok = SaveLoalGoods(xmlBook, CoverImage, message);
  }
  // Example: toCard "0" with every step succeeding ends here with ok true and no cart key. Any
  // failure also ends here, whatever toCard asked for.
  if (!ok || EqualsIgnoreCaseAscii(toCard, kLocalOnly)) {
    Finish(toCard, ok, "", message);
    return;
  }
  // The service call runs beside the window, which stays disabled until it answers.
  ShowProgress(progress.maximum, 2, kSubmittingPrompt);
  submission->ticket = app.config.FCookieValue;
  submitter = std::make_unique<BackgroundWorker>("SavePrinting", app.log, app.mainThread,
                                                 [this, submission](const JobLink& job) {
                                                   submission->ok = SubmitPrintingOrder(
                                                       app.config, submission->cartOrder, submission->ticket,
                                                       submission->serverWorkId, submission->errorMsg);
                                                   // The shared submission keeps its fields alive for
                                                   // both the worker and AfterSubmit.
                                                   job.PostResult([this, submission] { AfterSubmit(submission); });
                                                 });
}

bool PhotoPrintSession::SaveLoalGoods(const std::string& xml, const std::string& CoverImage, std::string& errorMsg) {
  if (!WriteBookXml(work.userWorkRoot, xml, errorMsg)) return false;
  // The cover is a photo of the work's Default folder, named by the movie.
  std::string coverPath;
  // An unsafe cover name is logged and leaves coverPath empty; an empty name is passed over
  // without a log.
  if (IsSafeFileName(CoverImage))
    coverPath = work.userWorkRoot + kDefaultFolderName + "/" + CoverImage;
  else if (!CoverImage.empty())
    WriteLog(app.log, "SavePrinting: refused cover " + CoverImage);
  std::string name = work.saveBookName;
  // No name editor, or a cancelled edit, fails the save with an empty message.
  if (!ports.editSaveName || !ports.editSaveName(name)) {
    errorMsg.clear();
    return false;
  }
  work.saveBookName = name;
  return mainData.SavePhotoGood(work, coverPath, errorMsg);
}

void PhotoPrintSession::AfterSubmit(const std::shared_ptr<Submission>& submission) {
  bool ok = submission->ok;
  std::string message = submission->errorMsg;
  std::string cartKey;
  if (ok) {
    if (ports.setLoginCookie) ports.setLoginCookie();
    // The fresh key names the cart folder and is the key handed to the upload task.
    cartKey = NewGuidKey();
    // The folder is filled before the entry is recorded: an entry never points at a folder
    // missing its order or photos, whatever stops the client in between.
    ok = CopyPhotoListToCard(cartKey, submission->workOrder, submission->cardXML, message) &&
         mainData.SavePrintingLocalCard(submission->serverWorkId, cartKey, work, message);
  }
  // When a step fails after the key was made, Finish still queues no upload, because ok is false.
  Finish(submission->toCard, ok, cartKey, message);
}

bool PhotoPrintSession::CopyPhotoListToCard(const std::string& cartKey, const TPrintingOrder& pWork,
                                            const std::string& cardXML, std::string& errorMsg) {
  const std::string cartFolder = WithTrailingSlash(NormalizeSeparators(work.workid.CartFolder(app.config, cartKey)));
  const std::string photoFolder = cartFolder + kDefaultFolderName + "/";
  if (!EnsureFolder(cartFolder) || !EnsureFolder(photoFolder)) {
    errorMsg = kCartFolderError;
    return false;
  }
  std::vector<std::string> photos;
  std::unordered_set<std::string> seen;
  for (const auto& printing : pWork.Printings) {
    // Each photo id is taken once: empty ids and repeats are skipped, so three printings of one
    // photo copy a single file.
    if (printing.PhotoId.empty() || !seen.insert(printing.PhotoId).second) continue;
    if (IsSafeFileName(printing.PhotoId))
      photos.push_back(printing.PhotoId);
    else
      WriteLog(app.log, "SavePrinting: refused photo " + printing.PhotoId);
  }
  // The range is the photo count plus one; the extra step is the card's "book.xml", which is
  // written first.
  ShowProgress(static_cast<int>(photos.size()) + 1, 1, kCartCopyPrompt);
  if (!WriteBookXml(cartFolder, cardXML, errorMsg)) return false;
  AdvanceProgress();
  for (const auto& photo : photos) {
    // Each photo is copied from the work's Default folder into the cart's folder under the same
    // name.
    CopyWholeFile(work.userWorkRoot + kDefaultFolderName + "/" + photo, photoFolder + photo, true);
    AdvanceProgress();
  }
  return true;
}

void PhotoPrintSession::TellMovieSaveEnded(bool ok) {
  if (ports.callFunction) ports.callFunction(HostCall(kSaveEndedCall, ok ? "1" : "0"));
}

void PhotoPrintSession::Finish(const std::string& toCard, bool ok, const std::string& cartKey, const std::string& errorMsg) {
  HideProgress();
  TellMovieSaveEnded(ok);
  ReportSave(ok, errorMsg);
  isSaving = false;
  EnableMainWindow(true);
  // The next work step is set and the upload queued only on success and only for the exact value
  // "1".
  if (ok && toCard == kCart) {
    if (ports.setNextWorkStep) ports.setNextWorkStep(twsAddToCard);
    if (ports.addUploadTask) ports.addUploadTask(cartKey);
  }
}

}  // namespace albumist
