/*
 * Loads and deciphers the program folder's branding file and derives the values the main window
 * applies, including the path of the start picture.
 */
#include "store/brandingfiles.h"

#include "foundation/fileutils.h"
#include "foundation/log.h"
#include "foundation/safenames.h"
#include "foundation/textutils.h"
#include "model/xmlpersistent.h"

namespace albumist {

bool ReadClientConfig(const TGlobalInfo& info, TClientConfig& config) {
  const std::string path = info.ProgramFolder() + kBrandingFileName;
  if (!FileExists(path)) return false;
  std::string errorMsg;
  if (!TMXMLPersistent::LoadObjFromXMLFile(config, path, errorMsg)) {
    WriteLog(DayLog(info.Folders().state), "ApplyBranding: config.xml cannot be read, reason: " + errorMsg);
    // Resets the object so that no values of a half-read file stay behind.
    AssignObject(config, TClientConfig());
    return false;
  }
  DecipherClientConfig(config, info.FDecKey, info.FLegacyCodePage);
  return true;
}

TBrandingValues ApplyBranding(TGlobalInfo& info) {
  TClientConfig config;
  // Without a readable file, the values stay default, FileRead included, and FIndexPath is left
  // untouched.
  if (!ReadClientConfig(info, config)) return {};
  TBrandingValues values = BrandingValuesOf(config);
  values.FileRead = true;
  if (!config.IndexPicUrl.empty()) {
    // The picture must lie in the program folder itself.
    const std::string name = UrlFileName(config.IndexPicUrl);
    // Only the file-name part of the URL is used; a name that is unsafe, or that names no file
    // here, leaves FIndexPath and IndexPath unchanged.
    if (IsSafeFileName(name) && FileExists(info.ProgramFolder() + name)) {
      info.FIndexPath = info.ProgramFolder() + name;
      values.IndexPath = info.FIndexPath;
    }
  }
  return values;
}

}  // namespace albumist
