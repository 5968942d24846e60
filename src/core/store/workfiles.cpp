/*
 * Reads and writes the files kept in a work folder beside its document: the four parallel photo
 * lists with the photo analysis, book.xml and productinfo.xml. It also copies photos into
 * "Default/" or a cart folder and deletes a work. Lists, book.xml and copied photos go through
 * WriteFileAtomically, so a replaced file is either whole or the old one stays.
 * RemoveLeftTemporaries clears what a kill between write and rename leaves behind. Most functions
 * pass their folder through FolderOf first, so callers may use either separator, with or without a
 * trailing slash.
 */
#include "store/workfiles.h"

#include <filesystem>
#include <unordered_set>

#include "foundation/fileutils.h"
#include "foundation/listfile.h"
#include "foundation/safenames.h"
#include "foundation/textutils.h"
#include "foundation/workid.h"
#include "imaging/imageroutines.h"
#include "model/xmlpersistent.h"
#include "store/maindata.h"

namespace albumist {
namespace {

std::string FolderOf(const std::string& workFolder) { return WithTrailingSlash(NormalizeSeparators(workFolder)); }

// A failed read returns an empty list, so a missing list file looks the same as an empty one. Only
// path lists get their separators normalized; orientation and scale values stay as written.
std::vector<std::string> ReadList(const std::string& path, bool paths) {
  std::vector<std::string> lines;
  if (!ReadListFile(path, lines)) return {};
  // A last line ended by CR LF gives no entry of its own.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (paths)
    for (auto& line : lines) line = NormalizeSeparators(line);
  return lines;
}

// Only ASCII digits count, and empty text is refused; CopyWorkToCart checks the server id with
// this before the id becomes part of the cart folder path.
bool IsDecimalId(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// What WriteFileAtomically writes before its rename: the name, ".tmp-" and six characters.
bool IsLeftTemporary(const std::string& fileName) {
  // Example: "a.txt.tmp-ab12cd" has 16 characters and its last 11 are ".tmp-ab12cd", whose first 5
  // match. The length must exceed 11, so a bare ".tmp-ab12cd" with no base name is kept.
  constexpr size_t kSuffix = 11;
  return fileName.size() > kSuffix && fileName.compare(fileName.size() - kSuffix, 5, ".tmp-") == 0;
}

}  // namespace

bool ReadPhotoLists(const std::string& workFolder, PhotoLists& lists) {
  // The lists are cleared first, so a false return leaves every list empty rather than holding
  // earlier contents.
  lists = PhotoLists();
  const std::string folder = FolderOf(workFolder);
  if (!FileExists(folder + kLocalFileListName)) return false;
  lists.localFiles = ReadList(folder + kLocalFileListName, true);
  lists.imported = ReadList(folder + kImportedListName, true);
  lists.orientation = ReadList(folder + kOrientationListName, false);
  lists.scale = ReadList(folder + kScaleListName, false);
  // Its absence or damage costs only the analysis, never the lists.
  ReadPhotoInfo(folder, lists.info);
  return true;
}

bool WritePhotoLists(const std::string& workFolder, const PhotoLists& lists, std::string& errorMsg) {
  const std::string folder = FolderOf(workFolder);
  const std::pair<const char*, const std::vector<std::string>*> files[] = {
      {kLocalFileListName, &lists.localFiles},
      {kImportedListName, &lists.imported},
      {kOrientationListName, &lists.orientation},
      {kScaleListName, &lists.scale}};
  for (const auto& [name, lines] : files) {
    if (!WriteFileAtomically(folder + name, FormatListText(*lines), errorMsg)) return false;
  }
  // The analysis is written only when there is an entry, so an empty info leaves an existing
  // photoinfo.txt untouched.
  return lists.info.empty() || WritePhotoInfo(folder, lists.info, errorMsg);
}

bool WriteBookXml(const std::string& workFolder, const std::string& xmlText, std::string& errorMsg) {
  // The mark and the line ending are each added only when absent, so text that is read back and
  // rewritten gains no second mark or ending.
  std::string text = StartsWith(xmlText, kUtf8Bom) ? xmlText : kUtf8Bom + xmlText;
  if (!EndsWith(text, "\r\n")) text += "\r\n";
  return WriteFileAtomically(FolderOf(workFolder) + kBookFileName, text, errorMsg);
}

bool ReadBookXml(const std::string& workFolder, TBook& book, std::string& errorMsg) {
  return TMXMLPersistent::LoadObjFromXMLFile(book, FolderOf(workFolder) + kBookFileName, errorMsg);
}

bool WriteProductInfo(const TWorkInfo& work, std::string& errorMsg) {
  return TMXMLPersistent::SaveObjToXMLFile(work.productinfo, FolderOf(work.userWorkRoot) + kProductInfoFileName,
                                           errorMsg);
}

std::vector<std::string> PhotoSourcesOf(const TBook& book) {
  std::vector<std::string> sources;
  std::unordered_set<std::string> seen;
  for (const BookPage& page : book.Pages)
    for (const Photo& photo : page.Photos) {
      std::string source = StripOrientationMarkers(photo.PhotoSrc);
      // The set answers duplicates, while the vector keeps the order in which sources first
      // appear.
      if (!source.empty() && seen.insert(source).second) sources.push_back(std::move(source));
    }
  return sources;
}

void RemoveLeftTemporaries(const std::string& workFolder) {
  const std::string folder = FolderOf(workFolder);
  std::error_code ec;
  // With the error_code, a missing folder gives an empty iteration instead of an exception; failed
  // removals are ignored.
  for (const std::string& sub : {folder, folder + kDefaultFolderName + "/"})
    for (const auto& entry : std::filesystem::directory_iterator(sub, ec))
      if (entry.is_regular_file(ec) && IsLeftTemporary(entry.path().filename().string()))
        std::filesystem::remove(entry.path(), ec);
}

bool CopyWholeFile(const std::string& from, const std::string& to, bool overwrite) {
  // Returns false without copying when the target exists and overwrite is off. The write's error
  // text is dropped into `ignored`, so only the bool reports failure.
  if (!overwrite && FileExists(to)) return false;
  std::string bytes, ignored;
  return ReadFileBytes(from, bytes) && WriteFileAtomically(to, bytes, ignored);
}

void CopyImportedPhotosToDefault(const std::string& workFolder, const PhotoLists& lists,
                                 const std::function<void()>& afterEach) {
  const std::string defaultFolder = WithTrailingSlash(workFolder) + kDefaultFolderName + "/";
  EnsureFolder(defaultFolder);
  // The loop stops at the shorter list, so an imported entry with no matching local file is never
  // copied.
  for (size_t i = 0; i < lists.imported.size() && i < lists.localFiles.size(); ++i) {
    const std::string name = FileNameOf(lists.imported[i]);
    // Never half a photo: a copy cut off by a kill would be kept by every later save.
    if (IsSafeFileName(name)) CopyWholeFile(lists.localFiles[i], defaultFolder + name, false);
    if (afterEach) afterEach();
  }
}

bool CopyWorkToCart(const TGlobalInfo& info, const TWorkInfo& work, const std::string& serverWorkId,
                    const TBook& book, const CartCopyProgress& progress, std::string& errorMsg) {
  if (!IsDecimalId(serverWorkId)) {
    errorMsg = kCartFolderError;
    return false;
  }
  const std::string cart = work.workid.CartFolder(info, serverWorkId);
  const std::string cartPhotos = cart + kDefaultFolderName + "/";
  if (!EnsureFolder(cart) || !EnsureFolder(cartPhotos)) {
    errorMsg = kCartFolderError;
    return false;
  }
  const std::vector<std::string> sources = PhotoSourcesOf(book);
  const int max = static_cast<int>(sources.size()) + 1;
  int position = 1;
  auto advance = [&] {
    if (progress.setProgress) progress.setProgress(max, position++, kCartCopyPrompt);
  };
  advance();
  const std::string workFolder = FolderOf(work.userWorkRoot);
  CopyWholeFile(workFolder + kBookFileName, cart + kBookFileName, true);
  advance();
  for (const std::string& source : sources) {
    // PhotoSrc comes from the designer: a name that would leave the folder is not followed.
    if (IsSafeFileName(source))
      CopyWholeFile(workFolder + kDefaultFolderName + "/" + source, cartPhotos + source, true);
    advance();
  }
  return true;
}

bool DeleteLocalWork(const TGlobalInfo& info, TMainData& mainData, const std::string& workIdText,
                     std::string& errorMsg) {
  const auto workId = WorkId::Parse(workIdText);
  if (!workId) {
    errorMsg = "not a work id: " + workIdText;
    return false;
  }
  // The folder goes first and its removal is not checked, so the result rests on deleting the row
  // alone.
  DeleteFolder(workId->Folder(info), true);
  return mainData.DeleteWork(workId->Text(), errorMsg);
}

}  // namespace albumist
