#pragma once
// The files of a work folder beside the document (the four photo lists, book.xml,
// productinfo.xml), the cart folder filled from it, and removing a work.
#include <functional>
#include <string>
#include <vector>

#include "foundation/globalinfo.h"
#include "model/workmodel.h"
#include "store/photoinfo.h"
#include "store/workinfo.h"

namespace albumist {

class TMainData;

inline constexpr const char* kBookFileName = "book.xml";
inline constexpr const char* kProductInfoFileName = "productinfo.xml";
inline constexpr const char* kLocalFileListName = "localfile.txt";
inline constexpr const char* kImportedListName = "imported.txt";
inline constexpr const char* kOrientationListName = "Orientation.txt";
inline constexpr const char* kScaleListName = "Scale.txt";
inline constexpr const char* kDefaultFolderName = "Default";
inline constexpr const char* kCartFolderError = "创建购物车目录失败";

// Entry i of each list describes the same photo.
struct PhotoLists {
  std::vector<std::string> localFiles;   // the user's own file
  std::vector<std::string> imported;     // the reduced copy in the work folder
  std::vector<std::string> orientation;  // "1", "3", "6" or "8"
  std::vector<std::string> scale;        // the import's scale factor as decimal text
  // Not parallel: one entry per analysed photo, by the file name of its reduced copy.
  std::vector<PhotoInfo> info;
};

// Reads the four lists of the work folder, paths with "/" separators. Only when
// "localfile.txt" exists (false otherwise, lists empty); another list that is missing stays
// empty, which its readers take as "no per-photo values".
bool ReadPhotoLists(const std::string& workFolder, PhotoLists& lists);
// Writes all four lists, each replaced whole, and "photoinfo.txt" when there is any entry for it.
bool WritePhotoLists(const std::string& workFolder, const PhotoLists& lists, std::string& errorMsg);

// Replaces "book.xml" with the work's XML text: byte-order mark, the text, CR LF after it.
bool WriteBookXml(const std::string& workFolder, const std::string& xmlText, std::string& errorMsg);
// Reads "book.xml" into the document; false when it is missing or no work document.
bool ReadBookXml(const std::string& workFolder, TBook& book, std::string& errorMsg);
// Replaces "productinfo.xml" with the work's product description.
bool WriteProductInfo(const TWorkInfo& work, std::string& errorMsg);

// The photo files a document uses: each PhotoSrc without its orientation marker, empty ones
// dropped, each once, in order of first appearance.
std::vector<std::string> PhotoSourcesOf(const TBook& book);

// The user's own files of the imported photos copied beside their reduced copies into the work
// folder's "Default/", as a save keeps them; a copy that is there already stays, a name that is
// no plain file name is skipped. `afterEach` runs once per listed photo.
void CopyImportedPhotosToDefault(const std::string& workFolder, const PhotoLists& lists,
                                 const std::function<void()>& afterEach);

struct CartCopyProgress {
  std::function<void(int max, int position, const std::string& prompt)> setProgress;
};
inline constexpr const char* kCartCopyPrompt = "开始合成作品...";

// Drops what writes cut off by a kill left in the work folder and its "Default/": files named as
// WriteFileAtomically names its temporaries (".tmp-" and six characters at the end).
void RemoveLeftTemporaries(const std::string& workFolder);

// Copies a file so that it stands under its new name whole or not at all (a client killed
// mid-copy leaves only a temporary file beside it); an existing target is kept unless
// `overwrite`. True when copied.
bool CopyWholeFile(const std::string& from, const std::string& to, bool overwrite);

// Fills the cart folder: "book.xml" and the used photos of the work folder's "Default/". Ids
// must be a work id and a decimal server work id; a photo name that is no plain file name is
// skipped. Failing copies are not checked (the upload reports a missing photo); false only
// when the folders cannot be made.
bool CopyWorkToCart(const TGlobalInfo& info, const TWorkInfo& work, const std::string& serverWorkId,
                    const TBook& book, const CartCopyProgress& progress, std::string& errorMsg);

// The my-works deletion: the work folder with everything in it, then the work's row. The id
// must be a work id (32 hex digits); anything else is refused before a file is touched.
bool DeleteLocalWork(const TGlobalInfo& info, TMainData& mainData, const std::string& workIdText, std::string& errorMsg);

}  // namespace albumist
