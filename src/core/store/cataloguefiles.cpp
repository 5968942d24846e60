/*
 * Reads and writes the catalogue's XML files through TMXMLPersistent and connects the product
 * loader's results to them. OnProductsLoaded stores a freshly loaded catalogue, and
 * ServerFontsKeeper stores the server font list. LoadCustomDefine installs the custom product
 * types in the session and applies them to the kind tables and the session's products.
 */
#include "store/cataloguefiles.h"

#include "foundation/fileutils.h"
#include "foundation/log.h"
#include "foundation/messageports.h"
#include "model/cataloguerules.h"
#include "model/xmlpersistent.h"

namespace albumist {

std::unique_ptr<TProductsInfo> ReadStoredProductsInfo(const TGlobalInfo& info) {
  auto stored = std::make_unique<TProductsInfo>();
  if (!TMXMLPersistent::LoadObjFromXMLFile(*stored, info.FProdutsInfoPath + kProductsInfoFileName))
    stored = std::make_unique<TProductsInfo>();  // a half-read catalogue is no catalogue
  return stored;
}

bool SaveStoredProductsInfo(const TGlobalInfo& info, const TProductsInfo& catalogue, std::string& errorMsg) {
  // Creates the template folder if needed before the file is written.
  EnsureFolder(info.FProdutsInfoPath);
  return TMXMLPersistent::SaveObjToXMLFile(catalogue, info.FProdutsInfoPath + kProductsInfoFileName, errorMsg);
}

void OnProductsLoaded(const TGlobalInfo& info, const MessagePorts& ports, const TProductsInfo& currentProdsInfo,
                      const TProductsInfo& newProdsInfo, bool ActionSuccess, const std::string& errorMsg) {
  if (!ActionSuccess) {
    WriteLog(DayLog(info.Folders().state), errorMsg);
    return;
  }
  // Only a change in the number of products is announced; a new catalogue of the same length is
  // stored without a notice.
  if (newProdsInfo.listProduct.size() != currentProdsInfo.listProduct.size()) ShowInfo(ports, "本地产品已更新完毕!");
  std::string writeError;
  if (!SaveStoredProductsInfo(info, newProdsInfo, writeError)) WriteLog(DayLog(info.Folders().state), writeError);
}

bool SaveServerFonts(const TGlobalInfo& info, const TFontsClass& fonts, std::string& errorMsg) {
  return TMXMLPersistent::SaveObjToXMLFile(fonts, info.FLocalTmpFontsDirRoot + kAllFontsFileName, errorMsg);
}

TFontsKeeper ServerFontsKeeper(const TGlobalInfo& info) {
  // Captures the configuration by value, so the keeper can still run after the caller's
  // TGlobalInfo is gone.
  return [info](const TFontsClass& fonts) {
    std::string writeError;
    if (!SaveServerFonts(info, fonts, writeError)) WriteLog(DayLog(info.Folders().state), writeError);
  };
}

bool LoadCustomDefine(const TGlobalInfo& info, CatalogueSession& session, GoodTypeTables& kinds) {
  const std::string path = info.ProgramFolder() + kCustomDefineFileName;
  if (!FileExists(path)) return false;
  auto define = std::make_shared<TCustomDefine>();
  std::string errorMsg;
  if (!TMXMLPersistent::LoadObjFromXMLFile(*define, path, errorMsg)) {
    WriteLog(DayLog(info.Folders().state), "LoadCustomDefine: custom.xml cannot be read, reason: " + errorMsg);
    // A half-read definition would apply some entries only; keep it as created instead.
    session.FCustomDefine = std::make_shared<TCustomDefine>();
    // Still true, because the file existed, though nothing of it is applied.
    return true;
  }
  // The session keeps the same definition object that is applied to the kind tables and to the
  // session's products.
  session.FCustomDefine = define;
  ApplyCustomDefine(*define, kinds, session.FProdutsInfo.get());
  return true;
}

}  // namespace albumist
