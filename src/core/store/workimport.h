#pragma once
// Importing an exported work archive as a new local work: unpacked into a new work folder, its
// document, product description, photo lists and database row rebuilt, missing template
// resources fetched. A failed import leaves nothing behind: its folder and row are removed.
#include <memory>
#include <string>

#include "foundation/appcontext.h"
#include "model/catalogue.h"
#include "model/workmodel.h"
#include "store/archivereader.h"
#include "store/maindata.h"
#include "store/workinfo.h"

namespace albumist {

inline constexpr const char* kImportWorkCaption = "导入作品";
inline constexpr const char* kWorkNameEmpty = "作品名称不能为空";
inline constexpr const char* kArchivePathEmpty = "导入文件不能为空";
inline constexpr const char* kArchiveMissing = "导入文件不存在，请重新选择文件";
inline constexpr const char* kWorkFolderError = "创建作品目录出错";
inline constexpr const char* kUnpackErrorPrefix = "解压出错，原因:";
inline constexpr const char* kArchiveWithoutBook = "导入文件中没有作品文件 book.tyn";
inline constexpr const char* kPhotoFolderError = "创建作品图片目录出错";
inline constexpr const char* kForeignWork = "该作品不是用您的软件制作的，不可以导入!";
inline constexpr const char* kResourcesCancelled = "作品所需的模板资源下载已取消，作品未导入";
inline constexpr const char* kPhotosCancelled = "图片导入已取消，作品未导入";
inline constexpr const char* kProductsCancelled = "产品信息加载已取消，作品未导入";
inline constexpr const char* kUnpackUnreadable = "导入文件已损坏或不是zip文件";
inline constexpr const char* kUnpackPartial = "导入文件中有文件未能解压";
inline constexpr const char* kBrokenBook = "导入文件中的作品文件 book.tyn 已损坏，无法导入";
inline constexpr const char* kWorkFileWriteError = "写入作品文件出错";
inline constexpr const char* kTemplateWriteError = "写入模板文件出错";
inline constexpr const char* kWorkRowError = "保存作品记录出错";
// Shown after an import whose photos could not all be reduced, followed by their names.
inline constexpr const char* kPhotosMissingIntro = "作品已导入，但以下图片未能导入，请在设计时重新添加：";
inline constexpr const char* kArchiveKindFile = "upgrade.txt";
inline constexpr const char* kArchiveBookFile = "book.tyn";

struct WorkImportOptions {
  std::string workName;
  std::string archivePath;
  // The catalogue the product dataset is filled from when it is still empty; may be null.
  std::shared_ptr<const TProductsInfo> catalogue;
  UnpackLimits limits;
  int photoWorkers = 0;  // 0: one per core
};

// The archive kind: the integer in "upgrade.txt" of the unpacked folder; 0 (texts in the legacy
// code page) when the file is missing or holds no integer.
int ArchiveKindOf(const std::string& folder);

// Runs the import; the product lookup, the photos and the missing resources under the context's
// progress dialogs, whose cancel ends the import. On success `work` is the new work (in edit
// mode, ready to be made current) and true is returned; photos that could not be imported are
// named in a warning (kPhotosMissingIntro). On failure errorMsg holds the text shown to the user
// (through the context's message ports), always in the customer's words: the technical detail
// goes to the day log.
bool ImportWork(const AppContext& app, TMainData& mainData, const WorkImportOptions& options,
                std::unique_ptr<TWorkInfo>& work, std::string& errorMsg);

}  // namespace albumist
