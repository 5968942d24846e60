/*
 * Writes a work's preview into its preview folder and reads the description back for the preview
 * dialog. The folder holds the description, one PNG per Base64 picture and a copy of the program's
 * preview movie. Reading back decides between playing the movie or showing the first picture, and
 * at which player size. Write failures are only logged, so the folder path is always returned.
 */
#include "designer/previewfolder.h"

#include <pugixml.hpp>

#include "foundation/base64.h"
#include "foundation/fileutils.h"
#include "foundation/numbertext.h"
#include "foundation/textutils.h"

namespace albumist {

std::string WritePreviewFolder(const TGlobalInfo& info, const DayLog& log, const std::string& workFolder,
                               const std::string& previewXml, const std::string& base64ImageList) {
  const std::string folder = WithTrailingSlash(workFolder) + kPreviewFolderName;
  EnsureFolder(folder);
  std::string errorMsg;
  if (!WriteFileAtomically(folder + "preview.xml", previewXml, errorMsg)) WriteLog(log, "预览写入失败，原因：" + errorMsg);
  int index = 0;
  // The index grows even when a picture fails, so the n-th text of the list is always n.png and a
  // failure leaves a gap in the numbering.
  for (const auto& picture : SplitDelimitedText(base64ImageList, ':')) {
    std::string bytes;
    const std::string file = folder + std::to_string(index++) + ".png";
    if (!DecodeBase64(picture, bytes, errorMsg) || !WriteFileAtomically(file, bytes, errorMsg))
      WriteLog(log, "预览图片" + file + "写入失败，原因：" + errorMsg);
  }
  CopyFileTo(info.ProgramFolder() + kPreviewMovieName, folder + kPreviewMovieName, true);
  return folder;
}

PreviewLayout ReadPreviewLayout(const std::string& previewFolder) {
  PreviewLayout layout;
  std::string text;
  pugi::xml_document doc;
  if (ReadTextFile(WithTrailingSlash(previewFolder) + "preview.xml", text) && doc.load_string(text.c_str())) {
    const pugi::xml_node book = doc.child("book");
    const auto type = ParseInt32(book.attribute("typeId").value(), IntegerForm::CutFraction);
    const auto pages = ParseInt32(book.attribute("pagenumber").value(), IntegerForm::CutFraction);
    // Both values must read or neither is used: a missing typeId keeps type 17 with one page even
    // when pagenumber reads.
    if (type && pages) {
      layout.booktype = *type;
      layout.pagenumber = *pages;
    }
  }
  // A mug is turned round and a puzzle shows its cuts, so their one picture plays in the page too.
  const bool seenAsObject = layout.booktype == 12 || layout.booktype == 16;
  layout.showsPicture = layout.pagenumber == 1 && !seenAsObject;
  // Sizes are set only when the movie plays. Type 12 with one page still plays, at 960 by 520.
  // Type 4 with one page shows 0.png and keeps 0 by 0.
  if (!layout.showsPicture && layout.booktype == 4) layout.width = 768, layout.height = 626;
  if (!layout.showsPicture && layout.booktype == 17) layout.width = 830, layout.height = 500;
  if (!layout.showsPicture && layout.booktype == 12) layout.width = 960, layout.height = 520;
  if (!layout.showsPicture && layout.booktype == 16) layout.width = 830, layout.height = 560;
  return layout;
}

}  // namespace albumist
