#include "model/branding.h"

#include "app/fileutils.h"
#include "app/globalinfo.h"
#include "app/log.h"
#include "app/safenames.h"
#include "app/textcipher.h"
#include "app/textutils.h"
#include "model/xmlpersistent.h"

namespace albumist {

bool ReadClientConfig(const TGlobalInfo& info, TClientConfig& config) {
  const std::string path = info.ProgramFolder() + "config.xml";
  if (!FileExists(path)) return false;
  std::string error;
  if (!TMXMLPersistent::LoadObjFromXMLFile(config, path, error)) {
    WriteLog("ApplyBranding: config.xml cannot be read, reason: " + error);
    AssignObject(config, TClientConfig());
    return false;
  }
  // Deciphered in the file's order; a value the cipher refuses comes back empty, i.e. absent.
  for (std::string* value : {&config.Title, &config.IndexPicUrl, &config.Url, &config.TaoBaoUrl, &config.QQ,
                             &config.WW, &config.Urllabel, &config.TaoBaolabel})
    *value = DecipherSetting(*value, info.FDecKey);
  return true;
}

TBrandingValues ApplyBranding(TGlobalInfo& info) {
  TBrandingValues values;
  TClientConfig config;
  values.FileRead = ReadClientConfig(info, config);
  if (!values.FileRead) return values;
  values.Title = config.Title;
  if (!config.IndexPicUrl.empty()) {
    // The picture must lie in the program folder itself.
    const std::string name = UrlFileName(config.IndexPicUrl);
    if (IsSafeFileName(name) && FileExists(info.ProgramFolder() + name)) {
      info.FIndexPath = info.ProgramFolder() + name;
      values.IndexPath = info.FIndexPath;
    }
  }
  if (!config.Url.empty()) {
    values.Url = config.Url;
    values.UrlCaption = config.Urllabel + config.Url;
  }
  if (!config.TaoBaoUrl.empty()) {
    values.TaoBaoUrl = config.TaoBaoUrl;
    values.TaoBaoCaption = config.TaoBaolabel + config.TaoBaoUrl;
  }
  values.QQ = config.QQ;
  values.WW = config.WW;
  return values;
}

}  // namespace albumist
