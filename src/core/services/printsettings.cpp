/*
 * Downloads the print settings file from the address in the global info, either every time
 * (Refresh) or only when no file exists yet (Ensure).
 */
#include "services/printsettings.h"

#include "foundation/fileutils.h"
#include "services/urldownload.h"

namespace albumist {

bool RefreshPrintingGoodsSetting(const TGlobalInfo& info, std::string& errorMsg) {
  if (info.FPrintingGoodsSetting.empty()) {
    errorMsg = "no address for the print settings";
    return false;
  }
  return DownloadUrlToFile(info.FPrintingGoodsSetting, info.FPrintingGoodsSettingXML, errorMsg);
}

bool EnsurePrintingGoodsSetting(const TGlobalInfo& info, std::string& errorMsg) {
  // An existing file is used as it is, however old; only Refresh replaces it.
  if (FileExists(info.FPrintingGoodsSettingXML)) return true;
  return RefreshPrintingGoodsSetting(info, errorMsg);
}

}  // namespace albumist
