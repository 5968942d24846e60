#pragma once
// The electronic album: the designer's rendered pages written into a folder of their own, for
// a photo book cut into single pages with an index and the album viewer beside them.
#include <chrono>
#include <functional>
#include <string>

#include "foundation/globalinfo.h"
#include "foundation/log.h"

namespace albumist {

inline constexpr const char* kAlbumViewerFolder = "ElectronicAlbum/";

struct AlbumRequest {
  std::string chosenFolder;
  std::string saveName;
  int32_t bookType = 0;
  // The movie's pictures: Base64 PNG texts separated by ";" (or blanks).
  std::string base64ImgList;
  std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
  // Called once per picture before it is written.
  std::function<void()> advance;
};

// chosenFolder + "/电子相册-" + saveName + "-yyyymmdd hh-nn-ss" + "/".
std::string AlbumFolderOf(const std::string& chosenFolder, const std::string& saveName,
                          std::chrono::system_clock::time_point now);

// Writes the album and returns its folder. A photo book (type group 17): each spread cut into
// pages under "Preview/" ("封面.jpg", "1.jpg", ..., "封底.jpg") with the index "preview.xml"
// listing them in reading order, and the viewer's files copied beside it with the album's
// title in "album.ini". Other works: the pictures as "0.png", "1.png", ... in the folder.
// False when the album folder cannot be made.
bool SaveElectronicAlbum(const TGlobalInfo& info, const DayLog& log, const AlbumRequest& request,
                         std::string& albumFolder, std::string& errorMsg);

}  // namespace albumist
