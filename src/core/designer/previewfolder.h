#pragma once
// The work's preview folder: the movie's preview description, its rendered pictures and the
// preview movie, rewritten at each preview; and what the preview dialog reads back from it.
#include <string>

#include "foundation/globalinfo.h"
#include "foundation/log.h"

namespace albumist {

inline constexpr const char* kPreviewFolderName = "Preview/";
inline constexpr const char* kPreviewMovieName = "preview.swf";

// Writes "preview.xml", the pictures "0.png", "1.png", ... (Base64 texts separated by ":" or
// blanks) and a copy of the preview movie into workFolder + "Preview/"; returns the folder.
// A picture that is no Base64 is skipped with a log line; a missing movie is not copied.
std::string WritePreviewFolder(const TGlobalInfo& info, const DayLog& log, const std::string& workFolder,
                               const std::string& previewXml, const std::string& base64ImageList);

// What the preview dialog shows: the movie (more than one picture, or a mug or puzzle) or the
// first picture.
struct PreviewLayout {
  int32_t booktype = 17;
  int32_t pagenumber = 1;
  bool showsPicture = true;  // one page: "0.png" instead of the movie
  int width = 0;             // the player's area for the movie; 0: the dialog's own size
  int height = 0;
};
// Read from "preview.xml" of the folder: its root "book" with "typeId" and "pagenumber";
// anything unreadable gives type 17 with one page.
PreviewLayout ReadPreviewLayout(const std::string& previewFolder);

}  // namespace albumist
