#pragma once
// The configuration of a process: addresses, folders, edition values, limits and login state.
// Built from the program folder and "AlbumistConfig.INI" (section "Manage"); building it
// changes nothing else. The catalogue in memory is the model's (model/cataloguesession.h).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/goodtypes.h"
#include "foundation/shopdefaults.h"
#include "foundation/statefolders.h"

namespace albumist {

using TClientVersion = int;  // 0..3

// Every field of TGlobalInfo once, in declaration order: type, name and the value it holds
// before the configuration file is read (the constructor sets the rest). The class declares its
// fields from this list and DescribeGlobalInfo names them from it, so neither can miss one.
// clang-format off
#define ALB_GLOBAL_INFO_FIELDS(X)                                                                 \
  X(TSoftWareVersion, FSoftWareVersion, tsvSingle)                                                \
  X(TClientVersion, FClientVersion, 2)                                                            \
  X(std::string, FClientVersion2, {})                                                             \
  X(uint32_t, FBaseFormColor, 0xEE | (0xEF << 8) | (0xEF << 16))                                  \
  X(std::string, FRegServiceUrl, {})                                                              \
  X(std::string, FTmpserviceUrl, {})                                                              \
  X(std::string, FPTServicesUrl, {})                                                              \
  X(std::string, FCookieName, "tyticket")                                                         \
  X(std::string, FCookieValue, {})                                                                \
  X(std::string, FCookieDomain, {})                                                               \
  X(std::string, FTempLateUrl, {})                                                                \
  X(std::string, FTemplatePath, {})                                                               \
  X(std::string, FRegUrl, {})                                                                     \
  X(std::string, FForgetPasswordUrl, {})                                                          \
  X(bool, FLogined, false)                                                                        \
  X(std::string, FConfigFilePath, {})                                                             \
  X(std::string, FShopUrl, {})                                                                    \
  X(std::string, FCartUrl, {})                                                                    \
  X(std::string, FOrderUrl, {})                                                                   \
  X(std::string, FChangePswUrl, {})                                                               \
  X(std::string, FAccountDetailUrl, {})                                                           \
  X(std::string, FAdUrl, {})                                                                      \
  X(std::string, FAddToCartUrl, {})                                                               \
  X(std::string, FGoodListUrl, {})                                                                \
  X(std::string, FWebRegUrl, {})                                                                  \
  X(std::string, FPrintingGoodsSetting, {})                                                       \
  X(std::string, FUIUrlLeft, {})                                                                  \
  X(std::string, FDefaultTextImgRoot, {})                                                         \
  X(std::string, FLocalTemplateDirRoot, {})                                                       \
  X(std::string, FLocalTmpFontsDirRoot, {})                                                       \
  X(std::string, FPrintingGoodsSettingXML, {})                                                    \
  X(std::string, FFontsUrl, {})                                                                   \
  X(std::string, FWorkRoot, {})                                                                   \
  X(std::string, FCardRoot, {})                                                                   \
  X(std::string, FTempExportRoot, {})                                                             \
  X(std::string, FMaterialsUrl, {})                                                               \
  X(std::string, FHelpCenterUrl, {})                                                              \
  X(std::string, FSkinPath, {})                                                                   \
  X(std::string, FProdutsInfoPath, {})                                                            \
  X(std::string, FDetailUrl, {})                                                                  \
  X(std::string, FIndexPath, {})                                                                  \
  X(std::string, FManuInfo, {})                                                                   \
  X(int32_t, FSCID, 0)                                                                            \
  X(bool, FAutoSetTypeByServer, true)                                                             \
  X(std::string, FQQServerUrl, std::string("http://") + kQQChatHost + "/msgrd?V=1&uin=%s")        \
  X(std::string, FWWserverUrl,                                                                    \
    std::string("http://") + kWangWangChatHost + "/msg.aw?v=2&uid=%s&site=cntaobao&s=1&charset=utf-8") \
  X(int32_t, FPicQuality, 3)                                                                      \
  X(int32_t, FJPGQuality, 0)                                                                      \
  X(bool, FRegInClient, true)                                                                     \
  X(bool, FPassWordIsExpressly, true)                                                             \
  X(std::string, FPageSetting, {})                                                                \
  X(bool, FUseOldAuth, true)                                                                      \
  X(std::string, FLabelVersion, {})                                                               \
  X(std::string, FLabelVersionUrl, {})                                                            \
  X(int32_t, FUpgrade, 1)                                                                         \
  X(bool, FShowAllPreviewButton, false)                                                           \
  X(std::string, FDecKey, {})                                                                     \
  X(int64_t, FCompressDefaultfilesize, 1048576)                                                   \
  X(bool, FWorkAddToOrder, false)                                                                 \
  X(std::string, FDeleteSizeIDList, {})                                                           \
  X(bool, FAllPageComLimit, false)                                                                \
  X(std::string, FileSavedCode, "UTF-8")                                                          \
  /* Settings of this platform, each with the value the old client had built in as default. */  \
  X(std::string, FLegacyCodePage, {})                                                             \
  X(std::string, FUploadHost, {})                                                                 \
  /* Photos from outside above these are refused before decoding: a forged header of a few */   \
  /* hundred bytes can otherwise claim gigabytes of memory. */                                    \
  X(int64_t, FMaxImagePixels, 400'000'000)                                                        \
  X(int64_t, FMaxJpegDecodeBytes, int64_t(1) << 30)
// clang-format on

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

  // The fields of ALB_GLOBAL_INFO_FIELDS (public, as they are read from everywhere).
#define ALB_DECLARE_GLOBAL_FIELD(Type, Name, Default) Type Name = Default;
  ALB_GLOBAL_INFO_FIELDS(ALB_DECLARE_GLOBAL_FIELD)
#undef ALB_DECLARE_GLOBAL_FIELD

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
