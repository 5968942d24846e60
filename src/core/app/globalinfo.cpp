/*
 * Builds the process configuration. The constructor reads settings from the configuration's
 * "Manage" section, each with a fallback, and places each configured host into an address pattern
 * for the service and page addresses. It puts local paths under either the program folder or the
 * state folders, then deciphers the hidden-size list. Order matters: the shop page addresses are
 * appended to FShopUrl, and deciphering needs the key and code page read before it. IsSizeHidden
 * works on that deciphered list, and DescribeGlobalInfo turns every field into text.
 */
#include "app/globalinfo.h"

#include "app/codepage.h"
#include "app/fileutils.h"
#include "app/inifile.h"
#include "app/shopdefaults.h"
#include "app/textcipher.h"
#include "app/textutils.h"

namespace albumist {

namespace {

std::string HostUrl(const char* pattern, const std::string& host) { return FillTemplate(pattern, {host}); }

}  // namespace

TGlobalInfo::TGlobalInfo(const std::string& folder)
    : programFolder(albumist::WithTrailingSlash(folder)), folders(StateFoldersOf(programFolder)) {
  const std::string& root = programFolder;
  // Set before anything is read, so DescribeGlobalInfo reports it even when the configuration has
  // no keys.
  FileSavedCode = "UTF-8";

  albumist::IniFile ini;
  LoadConfiguration(ini, folders);
  const std::string manage = albumist::kConfigSection;

  FSoftWareVersion = tsvSingle;
  FClientVersion = 2;
  FClientVersion2.clear();
  FAutoSetTypeByServer = true;

  // Each missing host key falls back to the demo shop host, so every address built from regHost,
  // diyHost, cookieHost, shopHost or imageHost has a host part. The template-service host is the
  // exception: it falls back to empty.
  const std::string demo = albumist::kDemoShopHost;
  const std::string regHost = ini.ReadString(manage, "RegUrl", demo);
  const std::string diyHost = ini.ReadString(manage, "DiyUrl", demo);
  const std::string cookieHost = ini.ReadString(manage, "CookieDomain", demo);
  const std::string shopHost = ini.ReadString(manage, "ShopUrl", demo);
  const std::string imageHost = ini.ReadString(manage, "TmpGetImage", demo);
  const std::string tmpServiceHost = ini.ReadString(manage, "TmpService", "");
  FWebRegUrl = ini.ReadString(manage, "WebRegUrl", "");
  FForgetPasswordUrl = ini.ReadString(manage, "WebForgetPasswordUrl", "");
  FManuInfo = ini.ReadString(manage, "ManuInfo", "");
  // ReadInteger and ReadInt64 give the fallback both for a missing key and for text that does not
  // parse as a number.
  FSCID = ini.ReadInteger(manage, "SCID", 0);
  FPageSetting = ini.ReadString(manage, "PageSetting", "");
  FJPGQuality = ini.ReadInteger(manage, "JPGQuality", 0);
  FUIUrlLeft = ini.ReadString(manage, "UIUrlLeft", "");
  FLabelVersion = ini.ReadString(manage, "LabelVersion", "");
  FLabelVersionUrl = ini.ReadString(manage, "LabelVersionUrl", "");
  FShowAllPreviewButton = ini.ReadBool(manage, "ShowAllPreviewButton", false);
  FCompressDefaultfilesize = ini.ReadInt64(manage, "CompressDefaultfilesize", 1048576);
  FDeleteSizeIDList = ini.ReadString(manage, "DeleteSizeIDList", "");
  FAllPageComLimit = ini.ReadBool(manage, "AllPageComLimit", false);
  // The key and code page are needed again at the end of the constructor to decipher
  // FDeleteSizeIDList. That step has to stay after these reads.
  FDecKey = ini.ReadString(manage, "DecKey", albumist::kDefaultDecKey);
  FLegacyCodePage = ini.ReadString(manage, "LegacyCodePage", albumist::kDefaultLegacyCodePage);
  FUploadHost = ini.ReadString(manage, "UploadHost", demo);
  // The fallback is the field's own value. Member initialisers run before the constructor body, so
  // an absent key keeps the header's default of 400'000'000 pixels, and likewise 1 << 30 bytes on
  // the next line.
  FMaxImagePixels = ini.ReadInt64(manage, "MaxImagePixels", FMaxImagePixels);
  FMaxJpegDecodeBytes = ini.ReadInt64(manage, "MaxJpegDecodeMemory", FMaxJpegDecodeBytes);

  // Low byte 0xEE, the two higher bytes 0xEF, giving 0xEFEFEE = 15724526 as DescribeGlobalInfo
  // prints it.
  FBaseFormColor = 0xEE | (0xEF << 8) | (0xEF << 16);

  // Each address is one configured host placed into the pattern's single "%s"; the resulting
  // strings hold no other placeholder.
  FRegServiceUrl = HostUrl("http://%s/ClientLoginService/RegService.asmx?WSDL", regHost);
  // No template-service host configured: no address (rather than "http:///..."); the service
  // clients then use their built-in address, the demo shop's.
  if (!tmpServiceHost.empty()) FTmpserviceUrl = HostUrl("http://%s/TmpServices.asmx?WSDL", tmpServiceHost);
  FCookieDomain = HostUrl("http://%s", cookieHost);
  FTempLateUrl = HostUrl("http://%s/getImg.ashx", imageHost);
  FShopUrl = HostUrl("http://%s/ClientPage/", shopHost);
  FPrintingGoodsSetting = HostUrl("http://%s/WebEditor/printingGoods.aspx", shopHost);
  FPTServicesUrl = HostUrl("http://%s/WebEditor/ServiceLayer/Printing/PrintingClientServices.asmx?WSDL", shopHost);
  // "id=%d" is appended after filling, so the "%d" stays in the address for the caller to supply
  // an id.
  FDetailUrl = HostUrl("http://%s/clientpage/FlashView.aspx?", shopHost) + "id=%d";
  FFontsUrl = HostUrl("http://%s/FontFiles/", diyHost);
  // The two "%d" are appended after filling in the same way, left for the caller's type and size.
  FMaterialsUrl = HostUrl("http://%s/clientpage/materials.aspx", diyHost) + "?Type=%d&&Size=%d";
  FHelpCenterUrl = HostUrl("http://%s/HelpCenter.aspx", shopHost);
  // These pages are appended to FShopUrl, which must already be built and ends in "/ClientPage/".
  // For example, "Cart.aspx" becomes that address plus "Cart.aspx".
  FCartUrl = FShopUrl + "Cart.aspx";
  FOrderUrl = FShopUrl + "MyOrder.aspx";
  FChangePswUrl = FShopUrl + "ChangePsw.aspx";
  FAccountDetailUrl = FShopUrl + "MyAccountDetail.aspx";
  FAdUrl = FShopUrl + "NoticList.aspx";
  FGoodListUrl = FShopUrl + "index.aspx";
  // The "%s" stays in the address for the caller to fill.
  FAddToCartUrl = FShopUrl + "AddToCart.aspx?w=%s";
  FCookieName = "tyticket";
  // A copy of the value read for "WebRegUrl", so it is empty when that key is absent.
  FRegUrl = FWebRegUrl;

  // What the client writes and caches goes under the state folders (data, config, cache). The skin
  // is read from the program folder itself (root).
  FTemplatePath = folders.data + "Template";
  FConfigFilePath = folders.config + "Config.INI";
  FDefaultTextImgRoot = folders.cache + "TextData/";
  FLocalTemplateDirRoot = folders.data + "Template/";
  FLocalTmpFontsDirRoot = FLocalTemplateDirRoot + "Fonts/";
  FPrintingGoodsSettingXML = folders.data + "Template/pg.xml";
  // Placeholders left for callers: one "%s" in the work and export roots, two in the card root.
  FWorkRoot = folders.data + "UserData/Work/%s/";
  FCardRoot = folders.data + "UserData/Card/%s/%s/";
  FTempExportRoot = folders.data + "UserData/Export/%s/";
  FSkinPath = root + "Skin/Skin1";
  FProdutsInfoPath = folders.data + "Template/ProdutsInfo/";
  FIndexPath = root + "Skin/Skin1/index.jpg";
  FLogined = false;

  // Both chat addresses keep a "%s" for the caller's contact id.
  FQQServerUrl = std::string("http://") + albumist::kQQChatHost + "/msgrd?V=1&uin=%s";
  FWWserverUrl = std::string("http://") + albumist::kWangWangChatHost + "/msg.aw?v=2&uid=%s&site=cntaobao&s=1&charset=utf-8";
  FPicQuality = 3;
  FRegInClient = true;
  FPassWordIsExpressly = true;
  FUseOldAuth = true;
  FUpgrade = 1;

  // Deciphered only when the key gave text, so an absent list stays empty and IsSizeHidden then
  // finds nothing.
  if (!FDeleteSizeIDList.empty()) FDeleteSizeIDList = albumist::DecipherSetting(FDeleteSizeIDList, FDecKey, FLegacyCodePage);
  FWorkAddToOrder = false;
}

// Delegates to NormalizeTypeId; the result does not depend on this object's fields.
int TGlobalInfo::GetMapTypeID(int mapTypeID) const { return NormalizeTypeId(mapTypeID); }

bool TGlobalInfo::IsSizeHidden(int sizeId) const {
  // The id is searched with "@" on both sides, so "@3@@12@" hides 12 but "@112@" does not. An
  // empty list hides nothing.
  return FDeleteSizeIDList.find("@" + std::to_string(sizeId) + "@") != std::string::npos;
}

// Integers are printed in decimal with std::to_string and booleans as "true"/"false", one pair per
// field in the order listed.
std::vector<std::pair<std::string, std::string>> DescribeGlobalInfo(const TGlobalInfo& g) {
  auto b = [](bool v) { return std::string(v ? "true" : "false"); };
  auto n = [](auto v) { return std::to_string(v); };
  // Indexed by the TSoftWareVersion value, so this order must follow the enum's: tsvNomal 0,
  // tsvPos 1, tsvSingle 2.
  static constexpr const char* kVersions[] = {"tsvNomal", "tsvPos", "tsvSingle"};
  return {
      {"FSoftWareVersion", kVersions[g.FSoftWareVersion]},
      {"FClientVersion", n(g.FClientVersion)},
      {"FClientVersion2", g.FClientVersion2},
      {"FBaseFormColor", n(g.FBaseFormColor)},
      {"FRegServiceUrl", g.FRegServiceUrl},
      {"FTmpserviceUrl", g.FTmpserviceUrl},
      {"FPTServicesUrl", g.FPTServicesUrl},
      {"FCookieName", g.FCookieName},
      {"FCookieValue", g.FCookieValue},
      {"FCookieDomain", g.FCookieDomain},
      {"FTempLateUrl", g.FTempLateUrl},
      {"FTemplatePath", g.FTemplatePath},
      {"FRegUrl", g.FRegUrl},
      {"FForgetPasswordUrl", g.FForgetPasswordUrl},
      {"FLogined", b(g.FLogined)},
      {"FConfigFilePath", g.FConfigFilePath},
      {"FShopUrl", g.FShopUrl},
      {"FCartUrl", g.FCartUrl},
      {"FOrderUrl", g.FOrderUrl},
      {"FChangePswUrl", g.FChangePswUrl},
      {"FAccountDetailUrl", g.FAccountDetailUrl},
      {"FAdUrl", g.FAdUrl},
      {"FAddToCartUrl", g.FAddToCartUrl},
      {"FGoodListUrl", g.FGoodListUrl},
      {"FWebRegUrl", g.FWebRegUrl},
      {"FPrintingGoodsSetting", g.FPrintingGoodsSetting},
      {"FUIUrlLeft", g.FUIUrlLeft},
      {"FDefaultTextImgRoot", g.FDefaultTextImgRoot},
      {"FLocalTemplateDirRoot", g.FLocalTemplateDirRoot},
      {"FLocalTmpFontsDirRoot", g.FLocalTmpFontsDirRoot},
      {"FPrintingGoodsSettingXML", g.FPrintingGoodsSettingXML},
      {"FFontsUrl", g.FFontsUrl},
      {"FWorkRoot", g.FWorkRoot},
      {"FCardRoot", g.FCardRoot},
      {"FTempExportRoot", g.FTempExportRoot},
      {"FMaterialsUrl", g.FMaterialsUrl},
      {"FHelpCenterUrl", g.FHelpCenterUrl},
      {"FSkinPath", g.FSkinPath},
      {"FProdutsInfoPath", g.FProdutsInfoPath},
      {"FDetailUrl", g.FDetailUrl},
      {"FIndexPath", g.FIndexPath},
      {"FManuInfo", g.FManuInfo},
      {"FSCID", n(g.FSCID)},
      {"FAutoSetTypeByServer", b(g.FAutoSetTypeByServer)},
      {"FQQServerUrl", g.FQQServerUrl},
      {"FWWserverUrl", g.FWWserverUrl},
      {"FPicQuality", n(g.FPicQuality)},
      {"FJPGQuality", n(g.FJPGQuality)},
      {"FRegInClient", b(g.FRegInClient)},
      {"FPassWordIsExpressly", b(g.FPassWordIsExpressly)},
      {"FPageSetting", g.FPageSetting},
      {"FUseOldAuth", b(g.FUseOldAuth)},
      {"FLabelVersion", g.FLabelVersion},
      {"FLabelVersionUrl", g.FLabelVersionUrl},
      {"FUpgrade", n(g.FUpgrade)},
      {"FShowAllPreviewButton", b(g.FShowAllPreviewButton)},
      {"FDecKey", g.FDecKey},
      {"FCompressDefaultfilesize", n(g.FCompressDefaultfilesize)},
      {"FWorkAddToOrder", b(g.FWorkAddToOrder)},
      {"FDeleteSizeIDList", g.FDeleteSizeIDList},
      {"FAllPageComLimit", b(g.FAllPageComLimit)},
      {"FileSavedCode", g.FileSavedCode},
      {"FLegacyCodePage", g.FLegacyCodePage},
      {"FUploadHost", g.FUploadHost},
      {"FMaxImagePixels", n(g.FMaxImagePixels)},
      {"FMaxJpegDecodeBytes", n(g.FMaxJpegDecodeBytes)},
  };
}

}  // namespace albumist
