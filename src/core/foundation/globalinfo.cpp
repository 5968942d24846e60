/*
 * Builds the client's global settings at construction. It reads the configuration section, each
 * field falling back to its own initial value. It turns the configured host names into full
 * service and page addresses, and lays out template, user-data and skin paths under the program
 * and state folders. Several results keep printf-style placeholders (%s, %d) for callers to fill
 * later. DescribeGlobalInfo lists the fields as name and text pairs through the FieldText
 * overloads.
 */
#include "foundation/globalinfo.h"

#include <type_traits>

#include "foundation/codepage.h"
#include "foundation/fileutils.h"
#include "foundation/inifile.h"
#include "foundation/shopdefaults.h"
#include "foundation/textcipher.h"
#include "foundation/textutils.h"

namespace albumist {

namespace {

// The pattern's single %s is filled with the host.
std::string HostUrl(const char* pattern, const std::string& host) { return FillTemplate(pattern, {host}); }

// A field's value as the support tool shows it.
std::string FieldText(const std::string& value) { return value; }
// This non-template overload is preferred for bool, so it prints "true" or "false" rather than 1
// or 0.
std::string FieldText(bool value) { return value ? "true" : "false"; }
std::string FieldText(TSoftWareVersion value) {
  static constexpr const char* kVersions[] = {"tsvNomal", "tsvPos", "tsvSingle"};
  // The enumerator's position selects its name.
  return kVersions[value];
}
// Enums are not integral, so they reach the TSoftWareVersion overload instead of this one.
template <class T>
  requires std::is_integral_v<T>
std::string FieldText(T value) {
  return std::to_string(value);
}

}  // namespace

TGlobalInfo::TGlobalInfo(const std::string& folder)
    : programFolder(albumist::WithTrailingSlash(folder)), folders(StateFoldersOf(programFolder)) {
  const std::string& root = programFolder;

  albumist::IniFile ini;
  LoadConfiguration(ini, folders);
  const std::string manage = albumist::kConfigSection;

  const std::string demo = albumist::kDemoShopHost;
  // Unconfigured hosts fall back to the demo shop.
  const std::string regHost = ini.ReadString(manage, "RegUrl", demo);
  const std::string diyHost = ini.ReadString(manage, "DiyUrl", demo);
  const std::string cookieHost = ini.ReadString(manage, "CookieDomain", demo);
  const std::string shopHost = ini.ReadString(manage, "ShopUrl", demo);
  const std::string imageHost = ini.ReadString(manage, "TmpGetImage", demo);
  const std::string tmpServiceHost = ini.ReadString(manage, "TmpService", "");
  FWebRegUrl = ini.ReadString(manage, "WebRegUrl", "");
  FForgetPasswordUrl = ini.ReadString(manage, "WebForgetPasswordUrl", "");
  FManuInfo = ini.ReadString(manage, "ManuInfo", "");
  // Passing the member as the default keeps its initial value when the key is absent.
  FSCID = ini.ReadInteger(manage, "SCID", FSCID);
  FPageSetting = ini.ReadString(manage, "PageSetting", "");
  FJPGQuality = ini.ReadInteger(manage, "JPGQuality", FJPGQuality);
  FUIUrlLeft = ini.ReadString(manage, "UIUrlLeft", "");
  FLabelVersion = ini.ReadString(manage, "LabelVersion", "");
  FLabelVersionUrl = ini.ReadString(manage, "LabelVersionUrl", "");
  FShowAllPreviewButton = ini.ReadBool(manage, "ShowAllPreviewButton", FShowAllPreviewButton);
  FCompressDefaultfilesize = ini.ReadInt64(manage, "CompressDefaultfilesize", FCompressDefaultfilesize);
  FDeleteSizeIDList = ini.ReadString(manage, "DeleteSizeIDList", "");
  FAllPageComLimit = ini.ReadBool(manage, "AllPageComLimit", FAllPageComLimit);
  FDecKey = ini.ReadString(manage, "DecKey", albumist::kDefaultDecKey);
  // The code page is read before it is used to decipher the size list.
  FLegacyCodePage = ini.ReadString(manage, "LegacyCodePage", albumist::kDefaultLegacyCodePage);
  FUploadHost = ini.ReadString(manage, "UploadHost", demo);
  FMaxImagePixels = ini.ReadInt64(manage, "MaxImagePixels", FMaxImagePixels);
  FMaxJpegDecodeBytes = ini.ReadInt64(manage, "MaxJpegDecodeMemory", FMaxJpegDecodeBytes);

  FRegServiceUrl = HostUrl("http://%s/ClientLoginService/RegService.asmx?WSDL", regHost);
  // No template-service host configured: no address (rather than "http:///..."); the service
  // clients then use their built-in address, the demo shop's.
  if (!tmpServiceHost.empty()) FTmpserviceUrl = HostUrl("http://%s/TmpServices.asmx?WSDL", tmpServiceHost);
  FCookieDomain = HostUrl("http://%s", cookieHost);
  FTempLateUrl = HostUrl("http://%s/getImg.ashx", imageHost);
  FShopUrl = HostUrl("http://%s/ClientPage/", shopHost);
  FPrintingGoodsSetting = HostUrl("http://%s/WebEditor/printingGoods.aspx", shopHost);
  FPTServicesUrl = HostUrl("http://%s/WebEditor/ServiceLayer/Printing/PrintingClientServices.asmx?WSDL", shopHost);
  // "id=%d" is appended after filling, so the id placeholder survives for a later formatting call.
  FDetailUrl = HostUrl("http://%s/clientpage/FlashView.aspx?", shopHost) + "id=%d";
  FFontsUrl = HostUrl("http://%s/FontFiles/", diyHost);
  // The type and size placeholders are likewise added after filling, for later formatting.
  FMaterialsUrl = HostUrl("http://%s/clientpage/materials.aspx", diyHost) + "?Type=%d&&Size=%d";
  FHelpCenterUrl = HostUrl("http://%s/HelpCenter.aspx", shopHost);
  FCartUrl = FShopUrl + "Cart.aspx";
  FOrderUrl = FShopUrl + "MyOrder.aspx";
  FChangePswUrl = FShopUrl + "ChangePsw.aspx";
  FAccountDetailUrl = FShopUrl + "MyAccountDetail.aspx";
  FAdUrl = FShopUrl + "NoticList.aspx";
  FGoodListUrl = FShopUrl + "index.aspx";
  // "%s" is left for the cart item to be filled in later.
  FAddToCartUrl = FShopUrl + "AddToCart.aspx?w=%s";
  // Registration uses the configured web registration page as it stands.
  FRegUrl = FWebRegUrl;

  FTemplatePath = folders.data + "Template";
  FConfigFilePath = folders.config + "Config.INI";
  FDefaultTextImgRoot = folders.cache + "TextData/";
  FLocalTemplateDirRoot = folders.data + "Template/";
  FLocalTmpFontsDirRoot = FLocalTemplateDirRoot + "Fonts/";
  FPrintingGoodsSettingXML = folders.data + "Template/pg.xml";
  // "%s" placeholders in these roots are filled in later.
  FWorkRoot = folders.data + "UserData/Work/%s/";
  FCardRoot = folders.data + "UserData/Card/%s/%s/";
  FTempExportRoot = folders.data + "UserData/Export/%s/";
  FSkinPath = root + "Skin/Skin1";
  FProdutsInfoPath = folders.data + "Template/ProdutsInfo/";
  FIndexPath = root + "Skin/Skin1/index.jpg";

  // This runs last, because it needs FDecKey and FLegacyCodePage already read. An empty list is
  // left as it is.
  if (!FDeleteSizeIDList.empty()) FDeleteSizeIDList = albumist::DecipherSetting(FDeleteSizeIDList, FDecKey, FLegacyCodePage);
}

int TGlobalInfo::GetMapTypeID(int mapTypeID) const { return NormalizeTypeId(mapTypeID); }

bool TGlobalInfo::IsSizeHidden(int sizeId) const {
  // Ids are matched between '@' delimiters, so in "@12@40@" the id 40 matches but 4 does not.
  return FDeleteSizeIDList.find("@" + std::to_string(sizeId) + "@") != std::string::npos;
}

std::vector<std::pair<std::string, std::string>> DescribeGlobalInfo(const TGlobalInfo& g) {
// Each field in ALB_GLOBAL_INFO_FIELDS expands to a pair of its name and its value as text, in
// list order.
#define ALB_DESCRIBE_GLOBAL_FIELD(Type, Name, Default) {#Name, FieldText(g.Name)},
  return {ALB_GLOBAL_INFO_FIELDS(ALB_DESCRIBE_GLOBAL_FIELD)};
#undef ALB_DESCRIBE_GLOBAL_FIELD
}

}  // namespace albumist
