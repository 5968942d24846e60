/*
 * Implements the movie's two text picture commands. Each reads the text description and refuses a
 * name that is not a bare file name before anything is written. It then ensures the target folder
 * exists and renders the text, allowing one retry with the fallback family.
 */
#include "designer/textcommands.h"

#include "foundation/fileutils.h"
#include "foundation/safenames.h"
#include "designer/movierequest.h"
#include "designer/textdescription.h"
#include "designer/textimage.h"

namespace albumist {

bool GetTextImg(const TGlobalInfo& info, const DayLog& log, const std::string& textId, const std::string& textFormat,
                std::string& reply) {
  const std::string fileName = textId + ".png";
  if (!IsSafeFileName(fileName) || !IsSafeFileName(textId)) {
    WriteLog(log, "GetTextImg: refused text id " + textId);
    return false;
  }
  PText text;
  std::string imageName, errorMsg;
  if (!ReadTextDescription(textFormat, text, imageName, errorMsg)) return false;
  // The folder first: a picture drawn before it exists could not be written.
  EnsureFolder(info.FDefaultTextImgRoot);
  // The result of the rendering is not checked, so the reply is built even when no picture was
  // written.
  RenderTextImage(fileName, info.FDefaultTextImgRoot, text, true);
  reply = FolderFileReply(info.FDefaultTextImgRoot, fileName);
  return true;
}

bool GrenFont(const TGlobalInfo& info, const DayLog& log, const std::string& args, int32_t index, std::string& reply) {
  PText text;
  std::string imageName, errorMsg;
  if (!ReadTextDescription(args, text, imageName, errorMsg)) return false;
  // Unlike GetTextImg's id, this name comes from the description itself, so it can only be checked
  // after parsing.
  if (!IsSafeFileName(imageName)) {
    WriteLog(log, "GrenFont: refused image name " + imageName);
    return false;
  }
  const std::string folder = info.Folders().cache + kFontSamplesFolder;
  EnsureFolder(folder);
  RenderTextImage(imageName, folder, text, true);
  reply = TextNumberReply(text.Text, index);
  return true;
}

}  // namespace albumist
