/*
 * Writes the designer's rendered pictures, sent as Base64 PNG text, into a new time-stamped album
 * folder. SaveElectronicAlbum decodes each picture to a numbered PNG. For a work whose type maps
 * to group 17, it instead cuts each PNG into two page JPEGs under "Preview/" and deletes the PNG.
 * It then builds two page lists in step, an XML index and a script, and copies the viewer files
 * with the title in "album.ini". Only a failure to create the album folder returns false; every
 * per-picture or index failure is logged and the save goes on.
 */
#include "designer/albumwriter.h"

#include <filesystem>
#include <system_error>

#include "foundation/base64.h"
#include "foundation/fileutils.h"
#include "foundation/inifile.h"
#include "foundation/localtime.h"
#include "foundation/scriptliteral.h"
#include "foundation/textutils.h"
#include "foundation/xmlwriter.h"
#include "imaging/imageheader.h"
#include "imaging/imageroutines.h"

namespace albumist {
namespace {

// Type group of the photo book, compared with GetMapTypeID of the requested book type; only this
// group is cut into pages and gets an index and the viewer.
constexpr int32_t kPhotoBookGroup = 17;
constexpr const char* kFrontCover = "封面.jpg";
constexpr const char* kBackCover = "封底.jpg";

// The viewer's index spells its markup its own way: two blanks between attributes, " />".
constexpr XmlWriter::Style kIndexStyle{.emptyEnd = " />", .attributeGap = "  "};

void PageEntry(XmlWriter& index, const std::string& file) {
  index.Start("page");
  index.Attribute("file", file);
  index.End("page");
}

// The viewer beside the album: every file of the program's viewer folder, then the title.
void CopyAlbumViewer(const TGlobalInfo& info, const std::string& albumFolder, const std::string& title) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Iteration stops quietly at the first directory error, and only regular files are copied, so
  // subfolders are left out.
  for (fs::directory_iterator it(info.ProgramFolder() + kAlbumViewerFolder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) CopyFileTo(it->path().string(), albumFolder + it->path().filename().string(), true);
  // Loads whatever "album.ini" the album folder now holds, so its other keys survive and only
  // RunData/title is overwritten.
  IniFile ini;
  ini.Load(albumFolder + "album.ini");
  ini.WriteString("RunData", "title", title);
  ini.Save(albumFolder + "album.ini");
}

}  // namespace

std::string AlbumFolderOf(const std::string& chosenFolder, const std::string& saveName,
                          std::chrono::system_clock::time_point now) {
  // Seconds are the finest part of the stamp, so two saves of the same name within one second get
  // the same folder.
  return WithTrailingSlash(chosenFolder) + "电子相册-" + saveName + FormatLocalTime("-%Y%m%d %H-%M-%S", now) + "/";
}

bool SaveElectronicAlbum(const TGlobalInfo& info, const DayLog& log, const AlbumRequest& request,
                         std::string& albumFolder, std::string& errorMsg) {
  // Only the folder name is stripped of invalid file-name characters; the raw name still goes into
  // the index and the script.
  albumFolder = AlbumFolderOf(request.chosenFolder, RemoveInvalidFileNameChars(request.saveName), request.now);
  if (!EnsureFolder(albumFolder)) {
    errorMsg = "cannot create " + albumFolder;
    return false;
  }
  const auto pictures = SplitDelimitedText(request.base64ImgList, ';');
  const bool photoBook = info.GetMapTypeID(request.bookType) == kPhotoBookGroup;
  const std::string pictureFolder = photoBook ? albumFolder + "Preview/" : albumFolder;
  EnsureFolder(pictureFolder);
  // The viewer reads the index as UTF-8, as its declaration says.
  std::string index;
  XmlWriter indexXml(index, kIndexStyle);
  indexXml.Raw("<?xml version='1.0' encoding='utf-8'?>");
  indexXml.Start("book");
  indexXml.Attribute("typeid", "17");
  indexXml.Attribute("typename", request.saveName);  // the work's name may hold quotes and ampersands
  indexXml.Attribute("pagenumber", std::to_string(2 * pictures.size()));
  // The viewer page cannot read files beside it, so the page list also travels as a script.
  std::string script = "window.albumTitle = " + ScriptStringLiteral(request.saveName) + ";\nwindow.albumPages = [";
  const ImageLimits limits = ImageLimitsOf(info);
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (request.advance) request.advance();
    const std::string png = pictureFolder + std::to_string(i) + ".png";
    std::string bytes, pictureError;
    if (!DecodeBase64(pictures[i], bytes, pictureError) || !WriteFileAtomically(png, bytes, pictureError)) {
      WriteLog(log, "电子相册图片" + png + "写入失败，原因：" + pictureError);
      continue;
    }
    if (!photoBook) continue;
    // Spread 0 holds the back cover on its left and the front cover on its right; spread i gives
    // pages 2i-1 and 2i, e.g. spread 2 gives 3.jpg and 4.jpg.
    const std::string left = i == 0 ? kBackCover : std::to_string(2 * i - 1) + ".jpg";
    const std::string right = i == 0 ? kFrontCover : std::to_string(2 * i) + ".jpg";
    if (!SplitImageHalves(log, png, pictureFolder + left, pictureFolder + right, limits, pictureError))
      WriteLog(log, "电子相册图片" + png + "切分失败，原因：" + pictureError);
    // Reading order puts the front cover first and holds the back cover for the end: with three
    // spreads the index lists front cover, 1 to 4, back cover, six pages, matching pagenumber 2*3.
    if (i == 0) {
      PageEntry(indexXml, kFrontCover);
    } else {
      PageEntry(indexXml, left);
      PageEntry(indexXml, right);
    }
    script += i == 0 ? ScriptStringLiteral(kFrontCover) : ", " + ScriptStringLiteral(left) + ", " + ScriptStringLiteral(right);
    std::error_code ec;
    std::filesystem::remove(png, ec);
  }
  if (photoBook) {
    PageEntry(indexXml, kBackCover);
    indexXml.End("book");
    std::string indexError;
    script += std::string(pictures.empty() ? "" : ", ") + ScriptStringLiteral(kBackCover) + "];\n";
    if (!WriteFileAtomically(pictureFolder + "preview.xml", index, indexError) ||
        !WriteFileAtomically(pictureFolder + "pages.js", script, indexError))
      WriteLog(log, "电子相册索引写入失败，原因：" + indexError);
    CopyAlbumViewer(info, albumFolder, request.saveName);
  }
  return true;
}

}  // namespace albumist
