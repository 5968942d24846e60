#include "store/workimport.h"

#include <algorithm>
#include <cmath>

#include "app/codepage.h"
#include "app/fileutils.h"
#include "app/safenames.h"
#include "app/textutils.h"
#include "imaging/imageroutines.h"
#include "model/xmlpersistent.h"
#include "services/resourcedownloader.h"
#include "store/cataloguefiles.h"
#include "store/photoimport.h"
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

// Everything the import wrote so far, undone unless it is dismissed on success.
class ImportRollback {
 public:
  ImportRollback(const TGlobalInfo& info, TMainData& mainData) : info(info), mainData(mainData) {}
  ~ImportRollback() {
    if (folder.empty()) return;
    std::string ignored;
    if (rowWritten)
      DeleteLocalWork(info, mainData, workId, ignored);
    else
      DeleteFolder(folder, true);
  }
  ImportRollback(const ImportRollback&) = delete;
  ImportRollback& operator=(const ImportRollback&) = delete;

  void Folder(std::string madeFolder, std::string id) {
    folder = std::move(madeFolder);
    workId = std::move(id);
  }
  void RowWritten() { rowWritten = true; }
  void Dismiss() { folder.clear(); }

 private:
  const TGlobalInfo& info;
  TMainData& mainData;
  std::string folder;
  std::string workId;
  bool rowWritten = false;
};

// The export's kind-0 template files are turned into UTF-8; later kinds are copied as they are.
bool PlaceTemplate(const TGlobalInfo& info, const std::string& source, const std::string& name, int kind,
                   std::string& errorMsg) {
  std::string text;
  bool read = kind >= 1 ? ReadFileBytes(source, text) : ReadArchiveText(source, kind, info.FLegacyCodePage, text);
  if (!read) {
    errorMsg = "cannot read " + source;
    return false;
  }
  if (kind < 1) text = kUtf8Bom + text;
  return WriteFileAtomically(info.FLocalTemplateDirRoot + "XML/" + name, text, errorMsg);
}

void FindProduct(TMainData& mainData, const std::shared_ptr<const TProductsInfo>& catalogue, int bookType,
                 TWorkInfo& work) {
  if (!mainData.HasAppendGoodsInfo) mainData.ApppendGoodsInfo(catalogue, bookType);
  ProductDataset& dataset = mainData.cdsProdsInfo;
  dataset.SetFiltered(false);
  for (size_t i = 0; i < dataset.RecordCount(); ++i) {
    const ProductRow& row = dataset.Record(i);
    if (row.prod_id != work.productinfo.prod_id) continue;
    work.ProdArgs = row.strParm;
    work.price = row.prod_price;
    return;
  }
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

bool Fail(const AppContext& app, const std::string& message, std::string& errorMsg) {
  errorMsg = message;
  ShowWarning(app.ports, message);
  return false;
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
  if (options.workName.empty()) return Fail(app, kWorkNameEmpty, errorMsg);
  if (options.archivePath.empty()) return Fail(app, kArchivePathEmpty, errorMsg);
  if (!FileExists(options.archivePath)) return Fail(app, kArchiveMissing, errorMsg);

  auto made = std::make_unique<TWorkInfo>(config);
  const std::string folder = made->userWorkRoot;
  if (FolderExists(folder) || !EnsureFolder(folder)) return Fail(app, kWorkFolderError, errorMsg);
  ImportRollback rollback(config, mainData);
  rollback.Folder(folder, made->workid);

  // A failed unpack is told only when a later step fails; what was unpacked is used.
  std::string unpackError;
  std::vector<std::string> unpacked;
  std::string why;
  switch (UnpackFlat(options.archivePath, folder, config.FLegacyCodePage, options.limits, unpacked, why)) {
    case UnpackOutcome::Complete:
      break;
    case UnpackOutcome::Refused:
      return Fail(app, why, errorMsg);
    case UnpackOutcome::Unreadable:
    case UnpackOutcome::Partial:
      unpackError = kUnpackErrorPrefix + why;
      break;
  }
  auto failAfterUnpack = [&](const std::string& message) {
    return Fail(app, message.empty() ? unpackError : message, errorMsg);
  };

  std::vector<std::string> photos;
  for (const char* extension : {".jpg", ".jpeg", ".png"}) {
    // By name within each kind, so the lists do not depend on the file system's order.
    std::vector<std::string> found;
    FindFilesContaining(folder, extension, found);
    std::sort(found.begin(), found.end());
    photos.insert(photos.end(), found.begin(), found.end());
  }
  const std::string photoFolder = folder + kDefaultFolderName + "/";
  if (!EnsureFolder(photoFolder)) return failAfterUnpack(kPhotoFolderError);
  for (const std::string& photo : photos) {
    const std::string name = photo.substr(photo.rfind('/') + 1);
    CopyFileTo(photo, photoFolder + name, true);
  }

  const int kind = ArchiveKindOf(folder);
  std::string bookText;
  if (!ReadArchiveText(folder + kArchiveBookFile, kind, config.FLegacyCodePage, bookText))
    return failAfterUnpack(unpackError.empty() ? kArchiveWithoutBook : "");
  if (!WriteBookXml(folder, bookText, why)) return failAfterUnpack(why);
  auto book = std::make_unique<TBook>();
  if (!TMXMLPersistent::LoadObjFromXMLText(bookText, *book, why)) return failAfterUnpack(why);

  made->GoodType = book->BookType;
  made->workmode = twEdit;
  made->saveBookName = options.workName;

  std::string productText;
  if (ReadArchiveText(folder + kProductInfoFileName, kind, config.FLegacyCodePage, productText) &&
      TMXMLPersistent::LoadObjFromXMLText(productText, made->productinfo, why) && kind < 1) {
    if (!WriteProductInfo(*made, why)) return failAfterUnpack(why);
  }
  if (!EqualsIgnoreCaseAscii(made->productinfo.ManuInfo, config.FManuInfo)) return failAfterUnpack(kForeignWork);

  const std::string templateName = std::to_string(made->productinfo.templateid) + ".xml";
  if (FileExists(folder + templateName) && !PlaceTemplate(config, folder + templateName, templateName, kind, why))
    return failAfterUnpack(why);

  FindProduct(mainData, options.catalogue, book->BookType, *made);

  std::string cover;
  if (ReadTextFile(folder + kCoverTextFileName, cover)) cover = Trim(cover);
  if (!mainData.SaveLocalGood(*made, *book, cover, why)) return failAfterUnpack(why);
  rollback.RowWritten();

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
  PhotoLists lists;
  RunPhotoImportDialog(app, importOptions, photos, lists);

  // Both checks must succeed: the document's resources and the template's.
  bool resourcesReady = true;
  TFontsClass fonts;
  if (TMXMLPersistent::LoadObjFromXMLFile(fonts, config.FLocalTmpFontsDirRoot + kAllFontsFileName))
    resourcesReady = DownloadWorkResources(app, *book, fonts);
  TBook templateBook;
  if (TMXMLPersistent::LoadObjFromXMLFile(templateBook, config.FLocalTemplateDirRoot + "XML/" + templateName))
    resourcesReady = DownloadWorkResources(app, templateBook, fonts) && resourcesReady;

  MakeTurnedCopies(app, *book, ScaleFolderOf(folder, importOptions.scale));

  if (!resourcesReady) return failAfterUnpack(kResourcesCancelled);
  if (!WritePhotoLists(folder, lists, why)) return failAfterUnpack(why);
  made->book = std::move(book);
  work = std::move(made);
  rollback.Dismiss();
  return true;
}

}  // namespace albumist
