/*
 * Fills a TConfig record from the work and the global settings and returns it as XML with root
 * "Config". Mode is 1 only for a work opened in edit mode.
 */
#include "designer/editorconfigreply.h"

#include "model/editorconfig.h"
#include "model/xmlpersistent.h"

namespace albumist {

std::string EditorConfigXml(const TGlobalInfo& info, const TWorkInfo& work, bool withTemplateImageUrl) {
  TConfig config;
  config.WorkID = work.workid.Text();
  config.ProdArgs = work.ProdArgs;
  config.Mode = work.workmode == twEdit ? 1 : 0;
  config.UserWorkRoot = work.userWorkRoot;
  config.LocalTemplateDirRoot = info.FLocalTemplateDirRoot;
  if (withTemplateImageUrl) config.GetTmplateImgUrl = info.FTempLateUrl;
  std::string xml, errorMsg;
  // The reply is empty, not partial, when the record cannot be written.
  if (!TMXMLPersistent::ObjToXMLText("Config", config, xml, errorMsg)) return "";
  return xml;
}

}  // namespace albumist
