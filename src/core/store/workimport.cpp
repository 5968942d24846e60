#include "store/workimport.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_set>

#include "foundation/backgroundworker.h"
#include "foundation/codepage.h"
#include "foundation/customerfailure.h"
#include "foundation/fileutils.h"
#include "foundation/modalprogress.h"
#include "foundation/numbertext.h"
#include "foundation/safenames.h"
#include "foundation/textutils.h"
#include "imaging/imageroutines.h"
#include "model/xmlpersistent.h"
#include "services/resourcedownloader.h"
#include "store/cataloguefiles.h"
#include "store/photoimport.h"
#include "store/productdataset.h"
#include "store/workfiles.h"

namespace albumist {

namespace {

const char* const kRotationMarkers[] = {"rflip1", "rflip2", "rflip3"};

// A text file of the archive as UTF-8: archives of kind 1 and later are UTF-8 already; older
// ones are in the legacy code page unless they carry a UTF-8 byte-order mark.
bool ReadArchiveText(const std::string& path, int kind, const std::string& codePage, std::string& text) {
  if (kind >= 1) return ReadTextFile(path, text);
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  text = StartsWith(bytes, kUtf8Bom) ? bytes.substr(3) : FromLegacyCodePage(bytes, codePage);
  return true;
}

// The work folder the import made, removed unless dismissed on success. The database row is
// written last, once the folder is whole, so a failure never has a row to take back.
class ImportRollback {
 public:
  explicit ImportRollback(std::string madeFolder) : folder(std::move(madeFolder)) {}
  ~ImportRollback() {
    if (!folder.empty()) DeleteFolder(folder, true);
  }
  ImportRollback(const ImportRollback&) = delete;
  ImportRollback& operator=(const ImportRollback&) = delete;

  void Dismiss() { folder.clear(); }

 private:
  std::string folder;
};

// The export's kind-0 template files are turned into UTF-8; later kinds are copied as they are.
bool PlaceTemplate(const TGlobalInfo& info, const std::string& source, const std::string& name, int kind,
                   std::string& why) {
  std::string text;
  bool read = kind >= 1 ? ReadFileBytes(source, text) : ReadArchiveText(source, kind, info.FLegacyCodePage, text);
  if (!read) {
    why = "cannot read " + source;
    return false;
  }
  if (kind < 1) text = kUtf8Bom + text;
  return WriteFileAtomically(info.FLocalTemplateDirRoot + "XML/" + name, text, why);
}

// Thrown between two products to end the reading early; never leaves ReadProductsAside.
struct ReadingCancelled {};

// The catalogue's products read into a dataset of the import's own, on a worker under the
// context's progress dialog: reading a large catalogue's thumbnails takes a while, and the window
// keeps painting meanwhile. The program's dataset belongs to the catalogue page and is not
// touched from another thread. False when the customer cancelled.
bool ReadProductsAside(const AppContext& app, const TProductsInfo& catalogue, ProductDataset& dataset) {
  std::unique_ptr<ModalProgress> dialog = MakeModalProgress(app.progressDialogs);
  const TGlobalInfo info = app.config;  // the worker reads a snapshot
  std::unique_ptr<BackgroundWorker> worker;
  std::atomic<bool> cancelled{false};
  auto read = [&](const JobLink& job) {
    const std::stop_token& stop = job.Stop();
    FillProgress progress;
    progress.setProgress = [&dialog, &job](int max, int position, const std::string& prompt) {
      job.PostResult([&dialog, max, position, prompt] { dialog->Show({max, position, prompt}); });
    };
    progress.processEvents = [&stop] {
      if (stop.stop_requested()) throw ReadingCancelled();
    };
    try {
      dataset.Fill(FillSource{info, app.log, ImageLimitsOf(info)}, catalogue, progress);
    } catch (const ReadingCancelled&) {
      return;  // the cancel closed the dialog
    }
    job.PostResult([&dialog] { dialog->Close(); });
  };
  dialog->Run(
      kLoadingProductsPrompt,
      [&] { worker = std::make_unique<BackgroundWorker>("product dataset", app.log, app.mainThread, read); },
      [&] {
        cancelled = true;
        if (worker) worker->RequestStop();
        dialog->Close();
      });
  worker.reset();  // a stopped worker's reports still queued are dropped
  return !cancelled;
}

// The product's design parameters and price: from the program's dataset when the catalogue page
// has filled it, otherwise from the catalogue read aside. False when the customer cancelled.
bool FindProduct(const AppContext& app, TMainData& mainData, const std::shared_ptr<const TProductsInfo>& catalogue,
                 TWorkInfo& work) {
  ProductDataset aside;
  ProductDataset* dataset = &mainData.cdsProdsInfo;
  if (!mainData.DatasetCurrent()) {
    if (!catalogue || catalogue->listProduct.empty()) return true;
    if (!ReadProductsAside(app, *catalogue, aside)) return false;
    dataset = &aside;
  }
  dataset->SetFiltered(false);
  for (size_t i = 0; i < dataset->RecordCount(); ++i) {
    const ProductRow& row = dataset->Record(i);
    if (row.prod_id != work.productinfo.prod_id) continue;
    work.ProdArgs = row.strParm;
    work.price = row.prod_price;
    break;
  }
  return true;
}

// Turned copies of the reduced photos that the document shows turned.
void MakeTurnedCopies(const AppContext& app, const TBook& book, const std::string& scaleFolder) {
  const ImageLimits limits = ImageLimitsOf(app.config);
  for (const BookPage& page : book.Pages)
    for (const Photo& photo : page.Photos) {
      const std::string& source = photo.PhotoSrc;
      if (source.size() <= 6) continue;
      const std::string marker = ToLowerAscii(source.substr(source.size() - 6));
      if (std::find(std::begin(kRotationMarkers), std::end(kRotationMarkers), marker) == std::end(kRotationMarkers))
        continue;
      const std::string name = source.substr(0, source.size() - 6);
      // The document comes from the archive: a name that would leave the folder is not followed.
      if (!IsSafeFileName(name)) continue;
      std::string why;
      if (!MakeRotatedCopy(app.log, scaleFolder + name, marker, limits, why)) WriteLog(app.log, "work import: " + why);
    }
}

// The customer's text in a message box, the technical detail (when there is one) in the log.
bool Fail(const AppContext& app, const std::string& customerText, const std::string& detail, std::string& errorMsg) {
  FailForCustomer(app.log, customerText, detail, errorMsg);
  ShowWarning(app.ports, errorMsg);
  return false;
}

// The archive's photos, in the order the lists get them: ".jpg", then ".jpeg", then ".png", then
// the phone formats, each kind by name (not the file system's order); a name of two kinds ("a.jpg.png") once.
std::vector<std::string> UnpackedPhotos(const std::string& folder) {
  std::vector<std::string> photos;
  std::unordered_set<std::string> seen;
  for (const char* extension : {".jpg", ".jpeg", ".png", ".heic", ".heif", ".avif", ".webp", ".tif", ".tiff"}) {
    std::vector<std::string> found;
    FindFilesContaining(folder, extension, found);
    std::sort(found.begin(), found.end());
    for (std::string& photo : found)
      if (seen.insert(photo).second) photos.push_back(std::move(photo));
  }
  return photos;
}

}  // namespace

int ArchiveKindOf(const std::string& folder) {
  std::string text;
  if (!ReadTextFile(WithTrailingSlash(NormalizeSeparators(folder)) + kArchiveKindFile, text)) return 0;
  return ParseInt32(Trim(text)).value_or(0);
}

bool ImportWork(const AppContext& app, TMainData& mainData, const WorkImportOptions& options,
                std::unique_ptr<TWorkInfo>& work, std::string& errorMsg) {
  const TGlobalInfo& config = app.config;
  auto fail = [&](const std::string& customerText, const std::string& detail = {}) {
    return Fail(app, customerText, detail, errorMsg);
  };
  if (options.workName.empty()) return fail(kWorkNameEmpty);
  if (options.archivePath.empty()) return fail(kArchivePathEmpty);
  if (!FileExists(options.archivePath)) return fail(kArchiveMissing);

  auto made = std::make_unique<TWorkInfo>(config);
  const std::string folder = made->userWorkRoot;
  if (FolderExists(folder) || !EnsureFolder(folder)) return fail(kWorkFolderError, "cannot make " + folder);
  ImportRollback rollback(folder);

  // A failed unpack is told only when it leaves the import without its document; otherwise what
  // was unpacked is used.
  std::string unpackText;
  std::string unpackDetail;
  std::vector<std::string> unpacked;
  std::string why;
  switch (UnpackFlat(options.archivePath, folder, config.FLegacyCodePage, options.limits, unpacked, why)) {
    case UnpackOutcome::Complete:
      break;
    case UnpackOutcome::Refused:
      return fail(why);  // in the customer's words already, with the limit
    case UnpackOutcome::Unreadable:
      unpackText = std::string(kUnpackErrorPrefix) + kUnpackUnreadable;
      unpackDetail = why;
      break;
    case UnpackOutcome::Partial:
      unpackText = std::string(kUnpackErrorPrefix) + kUnpackPartial;
      unpackDetail = why;
      break;
  }

  const std::vector<std::string> photos = UnpackedPhotos(folder);
  const std::string photoFolder = folder + kDefaultFolderName + "/";
  if (!EnsureFolder(photoFolder)) return fail(kPhotoFolderError, "cannot make " + photoFolder);
  for (const std::string& photo : photos) CopyFileTo(photo, photoFolder + FileNameOf(photo), true);

  const int kind = ArchiveKindOf(folder);
  std::string bookText;
  if (!ReadArchiveText(folder + kArchiveBookFile, kind, config.FLegacyCodePage, bookText))
    return unpackText.empty() ? fail(kArchiveWithoutBook) : fail(unpackText, unpackDetail);
  auto book = std::make_unique<TBook>();
  if (!TMXMLPersistent::LoadObjFromXMLText(bookText, *book, why)) return fail(kBrokenBook, why);
  if (!WriteBookXml(folder, bookText, why)) return fail(kWorkFileWriteError, why);

  made->GoodType = book->BookType;
  made->workmode = twEdit;
  made->saveBookName = options.workName;

  std::string productText;
  if (ReadArchiveText(folder + kProductInfoFileName, kind, config.FLegacyCodePage, productText) &&
      TMXMLPersistent::LoadObjFromXMLText(productText, made->productinfo, why) && kind < 1) {
    if (!WriteProductInfo(*made, why)) return fail(kWorkFileWriteError, why);
  }
  if (!EqualsIgnoreCaseAscii(made->productinfo.ManuInfo, config.FManuInfo)) return fail(kForeignWork);

  const std::string templateName = std::to_string(made->productinfo.templateid) + ".xml";
  if (FileExists(folder + templateName) && !PlaceTemplate(config, folder + templateName, templateName, kind, why))
    return fail(kTemplateWriteError, why);

  if (!FindProduct(app, mainData, options.catalogue, *made)) return fail(kProductsCancelled);

  PhotoImportOptions importOptions;
  importOptions.workFolder = folder;
  importOptions.scale = std::round(config.FPicQuality * book->Scale * 10000.0) / 10000.0;
  const ImportBox box = PhotoImportBoxOf(*book);
  importOptions.maxWidth = box.width;
  importOptions.maxHeight = box.height;
  importOptions.keepFileNames = true;
  importOptions.workerCount = options.photoWorkers;
  importOptions.limits = ImageLimitsOf(config);
  importOptions.log = app.log;
  importOptions.warnFailed = false;  // told below, once the work is there
  PhotoLists lists;
  const std::vector<std::string> notImported = RunPhotoImportDialog(app, importOptions, photos, lists);
  // Every photo ends listed or refused; one that is neither was never reached: the customer
  // cancelled the reduction, and a work with photos missing from its lists is no import.
  if (lists.localFiles.size() + notImported.size() < photos.size()) return fail(kPhotosCancelled);

  // Both checks must succeed: the document's resources and the template's.
  bool resourcesReady = true;
  TFontsClass fonts;
  if (TMXMLPersistent::LoadObjFromXMLFile(fonts, config.FLocalTmpFontsDirRoot + kAllFontsFileName))
    resourcesReady = DownloadWorkResources(app, *book, fonts);
  TBook templateBook;
  if (TMXMLPersistent::LoadObjFromXMLFile(templateBook, config.FLocalTemplateDirRoot + "XML/" + templateName))
    resourcesReady = DownloadWorkResources(app, templateBook, fonts) && resourcesReady;

  MakeTurnedCopies(app, *book, ScaleFolderOf(folder, importOptions.scale));

  if (!resourcesReady) return fail(kResourcesCancelled);
  if (!WritePhotoLists(folder, lists, why)) return fail(kWorkFileWriteError, why);
  // Only now is the work listed: an import killed before this point leaves no row behind, only
  // a folder nobody lists.
  std::string cover;
  if (ReadTextFile(folder + kCoverTextFileName, cover)) cover = Trim(cover);
  if (!mainData.SaveLocalGood(*made, *book, cover, why)) return fail(kWorkRowError, why);
  made->book = std::move(book);
  work = std::move(made);
  rollback.Dismiss();
  if (!notImported.empty()) {
    // The work is there but not whole: the customer hears which photos to add again (each
    // photo's reason is in the log already).
    std::string message = kPhotosMissingIntro;
    for (const std::string& photo : notImported) message += "\n" + FileNameOf(photo);
    ShowWarning(app.ports, message);
  }
  return true;
}

}  // namespace albumist
