#pragma once
// The configuration of a process: addresses, folders, edition values, limits and login state.
// Built from the program folder and "AlbumistConfig.INI" (section "Manage"); building it
// changes nothing else. The catalogue in memory is the model's (model/cataloguesession.h).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/goodtypes.h"
#include "app/statefolders.h"

namespace albumist {

using TClientVersion = int;  // 0..3

class TGlobalInfo {
 public:
  // programFolder: the folder of the executable (a trailing delimiter is added when missing).
  explicit TGlobalInfo(const std::string& folder);

  // 100..199 -> 17, 200..299 -> 18, 300..399 -> 10; anything else unchanged.
  int GetMapTypeID(int mapTypeID) const;
  // True when "@<id>@" occurs in the deciphered hidden-size list.
  bool IsSizeHidden(int sizeId) const;

  const std::string& ProgramFolder() const { return programFolder; }
  // Where what the client writes goes (app/statefolders.h).
  const StateFolders& Folders() const { return folders; }

  // Fields in declaration order (public, as they are read from everywhere).
  TSoftWareVersion FSoftWareVersion = tsvSingle;
  TClientVersion FClientVersion = 2;
  std::string FClientVersion2;
  uint32_t FBaseFormColor = 0;
  std::string FRegServiceUrl;
  std::string FTmpserviceUrl;
  std::string FPTServicesUrl;
  std::string FCookieName;
  std::string FCookieValue;
  std::string FCookieDomain;
  std::string FTempLateUrl;
  std::string FTemplatePath;
  std::string FRegUrl;
  std::string FForgetPasswordUrl;
  bool FLogined = false;
  std::string FConfigFilePath;
  std::string FShopUrl;
  std::string FCartUrl;
  std::string FOrderUrl;
  std::string FChangePswUrl;
  std::string FAccountDetailUrl;
  std::string FAdUrl;
  std::string FAddToCartUrl;
  std::string FGoodListUrl;
  std::string FWebRegUrl;
  std::string FPrintingGoodsSetting;
  std::string FUIUrlLeft;
  std::string FDefaultTextImgRoot;
  std::string FLocalTemplateDirRoot;
  std::string FLocalTmpFontsDirRoot;
  std::string FPrintingGoodsSettingXML;
  std::string FFontsUrl;
  std::string FWorkRoot;
  std::string FCardRoot;
  std::string FTempExportRoot;
  std::string FMaterialsUrl;
  std::string FHelpCenterUrl;
  std::string FSkinPath;
  std::string FProdutsInfoPath;
  std::string FDetailUrl;
  std::string FIndexPath;
  std::string FManuInfo;
  int32_t FSCID = 0;
  bool FAutoSetTypeByServer = true;
  std::string FQQServerUrl;
  std::string FWWserverUrl;
  int32_t FPicQuality = 3;
  int32_t FJPGQuality = 0;
  bool FRegInClient = true;
  bool FPassWordIsExpressly = true;
  std::string FPageSetting;
  bool FUseOldAuth = true;
  std::string FLabelVersion;
  std::string FLabelVersionUrl;
  int32_t FUpgrade = 1;
  bool FShowAllPreviewButton = false;
  std::string FDecKey;
  int64_t FCompressDefaultfilesize = 1048576;
  bool FWorkAddToOrder = false;
  std::string FDeleteSizeIDList;
  bool FAllPageComLimit = false;
  std::string FileSavedCode;
  // Settings of this platform, each with the value the old client had built in as default.
  std::string FLegacyCodePage;
  std::string FUploadHost;
  // Photos from outside above these are refused before decoding: a forged header of a few
  // hundred bytes can otherwise claim gigabytes of memory.
  int64_t FMaxImagePixels = 400'000'000;
  int64_t FMaxJpegDecodeBytes = int64_t(1) << 30;

 private:
  std::string programFolder;
  StateFolders folders;
};

inline constexpr const char* kConfigFileName = "AlbumistConfig.INI";
inline constexpr const char* kConfigSection = "Manage";
inline constexpr const char* kDefaultDecKey = "wr19870527";

// Every field as (name, value) in declaration order; used by the support tool and tests.
std::vector<std::pair<std::string, std::string>> DescribeGlobalInfo(const TGlobalInfo& info);

}  // namespace albumist
