/*
 * Tests TGlobalInfo, the configuration built from a program folder and an optional
 * AlbumistConfig.INI in it. The constructor derives local folders from the program folder, builds
 * service addresses from configured hosts with fixed paths, parses numbers and flags with
 * fallbacks, reads the file in a legacy code page, and deciphers the hidden-size list.
 * DescribeGlobalInfo lists every field as name and text for support output. Each AppContext holds
 * its own good-type switches, which the last tests show are not shared between contexts.
 */
#include "foundation/globalinfo.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "foundation/appcontext.h"
#include "foundation/codepage.h"
#include "foundation/textcipher.h"
#include "foundation/textutils.h"
#include "support/tempdir.h"

namespace albumist {

namespace {

using albumist::test::TempDir;

// Every folder of the configuration, by name.
std::vector<std::pair<const char*, std::string>> FoldersOf(const TGlobalInfo& g) {
  // Names are paired with values so a failing check can say which folder broke.
  return {{"FTemplatePath", g.FTemplatePath},
          {"FConfigFilePath", g.FConfigFilePath},
          {"FDefaultTextImgRoot", g.FDefaultTextImgRoot},
          {"FLocalTemplateDirRoot", g.FLocalTemplateDirRoot},
          {"FLocalTmpFontsDirRoot", g.FLocalTmpFontsDirRoot},
          {"FPrintingGoodsSettingXML", g.FPrintingGoodsSettingXML},
          {"FWorkRoot", g.FWorkRoot},
          {"FCardRoot", g.FCardRoot},
          {"FTempExportRoot", g.FTempExportRoot},
          {"FSkinPath", g.FSkinPath},
          {"FProdutsInfoPath", g.FProdutsInfoPath},
          {"FIndexPath", g.FIndexPath}};
}

TEST(GlobalInfo, EveryFolderHangsBelowTheProgramFolderGivenWithOrWithoutDelimiter) {
  TempDir dir;
  std::string bare = dir.Path();
  // The same folder without its trailing delimiter; both forms must give the same ProgramFolder,
  // which keeps the delimiter.
  bare.pop_back();
  for (const std::string& given : {dir.Path(), bare}) {
    SCOPED_TRACE(given);
    TGlobalInfo g(given);
    EXPECT_EQ(g.ProgramFolder(), dir.Path());
    for (const auto& [name, path] : FoldersOf(g)) {
      // rfind at position 0 is a prefix test: each folder lies below the program folder.
      EXPECT_EQ(path.rfind(dir.Path(), 0), 0u) << name << " = " << path;
      // Strictly longer, so no folder is the program folder itself.
      EXPECT_GT(path.size(), dir.Path().size()) << name;
    }
  }
  // The placeholders the work and cart folders are filled with later.
  TGlobalInfo g(dir.Path());
  // The %s placeholders are filled with a work id, or with two parts for the cart, by later
  // formatting.
  EXPECT_EQ(g.FWorkRoot, dir.Path() + "UserData/Work/%s/");
  EXPECT_EQ(g.FCardRoot, dir.Path() + "UserData/Card/%s/%s/");
}

TEST(GlobalInfo, WithoutConfigurationThereIsNoTemplateServiceAddress) {
  TempDir dir;
  TGlobalInfo g(dir.Path());
  // Not the malformed "http:///TmpServices.asmx?WSDL": the service calls then fail with their
  // ordinary network error (tmpoperations_test, "no address").
  EXPECT_EQ(g.FTmpserviceUrl, "");
  // With no file the compression size keeps its default of 1048576 bytes.
  EXPECT_EQ(g.FCompressDefaultfilesize, 1048576);
  // The other hosts have defaults, so their addresses are whole.
  for (const std::string& url : {g.FRegServiceUrl, g.FPTServicesUrl, g.FShopUrl, g.FFontsUrl, g.FTempLateUrl}) {
    EXPECT_EQ(url.rfind("http://", 0), 0u) << url;
    EXPECT_NE(url[7], '/') << url;
  }

  // A present but empty TmpService key still gives no address.
  dir.Write("AlbumistConfig.INI", "[Manage]\nTmpService=\n");
  EXPECT_EQ(TGlobalInfo(dir.Path()).FTmpserviceUrl, "") << "an empty value is no host either";
}

TEST(GlobalInfo, ConfigurationOverridesEveryKeyItFeeds) {
  TempDir dir;
  dir.Write("AlbumistConfig.INI",
            "[Manage]\nWebForgetPasswordUrl=http://f.example\nManuInfo=maker\nSCID=7\nPageSetting=101*20*10\n"
            "UIUrlLeft=http://left.example\nLabelVersion=v2\nLabelVersionUrl=http://v.example\n"
            "ShowAllPreviewButton=1\nCompressDefaultfilesize=5000000000\nAllPageComLimit=1\nDecKey=k\n"
            "LegacyCodePage=BIG5\nUploadHost=up.example\nMaxImagePixels=1000\nMaxJpegDecodeMemory=2000\n");
  TGlobalInfo g(dir.Path());
  EXPECT_EQ(g.FForgetPasswordUrl, "http://f.example");
  EXPECT_EQ(g.FManuInfo, "maker");
  EXPECT_EQ(g.FSCID, 7);
  EXPECT_EQ(g.FPageSetting, "101*20*10");
  EXPECT_EQ(g.FUIUrlLeft, "http://left.example");
  EXPECT_EQ(g.FLabelVersion, "v2");
  EXPECT_EQ(g.FLabelVersionUrl, "http://v.example");
  EXPECT_TRUE(g.FShowAllPreviewButton);
  // 5000000000 exceeds a 32-bit int, so the field keeps the full value.
  EXPECT_EQ(g.FCompressDefaultfilesize, 5000000000);
  EXPECT_TRUE(g.FAllPageComLimit);
  EXPECT_EQ(g.FDecKey, "k");
  EXPECT_EQ(g.FLegacyCodePage, "BIG5");
  EXPECT_EQ(g.FUploadHost, "up.example");
  EXPECT_EQ(g.FMaxImagePixels, 1000);
  // The key MaxJpegDecodeMemory feeds the field FMaxJpegDecodeBytes; their names differ.
  EXPECT_EQ(g.FMaxJpegDecodeBytes, 2000);
}

TEST(GlobalInfo, UrlRulesKeepEachTemplatesCapitalisation) {
  TempDir dir;
  // CRLF line endings are read like LF.
  dir.Write("AlbumistConfig.INI",
            "[Manage]\r\nRegUrl=reg.example\r\nDiyUrl=diy.example\r\nCookieDomain=shop.example\r\n"
            "ShopUrl=www.example\r\nTmpGetImage=img.example\r\nTmpService=tmp.example\r\n"
            "WebRegUrl=http://www.example/reg\r\n");
  TGlobalInfo g(dir.Path());
  EXPECT_EQ(g.FRegServiceUrl, "http://reg.example/ClientLoginService/RegService.asmx?WSDL");
  EXPECT_EQ(g.FTmpserviceUrl, "http://tmp.example/TmpServices.asmx?WSDL");
  EXPECT_EQ(g.FCookieDomain, "http://shop.example");
  EXPECT_EQ(g.FTempLateUrl, "http://img.example/getImg.ashx");
  EXPECT_EQ(g.FShopUrl, "http://www.example/ClientPage/");
  EXPECT_EQ(g.FCartUrl, "http://www.example/ClientPage/Cart.aspx");
  EXPECT_EQ(g.FOrderUrl, "http://www.example/ClientPage/MyOrder.aspx");
  EXPECT_EQ(g.FChangePswUrl, "http://www.example/ClientPage/ChangePsw.aspx");
  EXPECT_EQ(g.FAccountDetailUrl, "http://www.example/ClientPage/MyAccountDetail.aspx");
  EXPECT_EQ(g.FAdUrl, "http://www.example/ClientPage/NoticList.aspx");
  EXPECT_EQ(g.FGoodListUrl, "http://www.example/ClientPage/index.aspx");
  EXPECT_EQ(g.FAddToCartUrl, "http://www.example/ClientPage/AddToCart.aspx?w=%s");
  EXPECT_EQ(g.FPrintingGoodsSetting, "http://www.example/WebEditor/printingGoods.aspx");
  EXPECT_EQ(g.FPTServicesUrl, "http://www.example/WebEditor/ServiceLayer/Printing/PrintingClientServices.asmx?WSDL");
  // This path is lowercase "clientpage" while the shop pages use "ClientPage"; each template keeps
  // its own case.
  EXPECT_EQ(g.FDetailUrl, "http://www.example/clientpage/FlashView.aspx?id=%d");
  EXPECT_EQ(g.FHelpCenterUrl, "http://www.example/HelpCenter.aspx");
  // Fonts and materials come from DiyUrl, not from ShopUrl.
  EXPECT_EQ(g.FFontsUrl, "http://diy.example/FontFiles/");
  EXPECT_EQ(g.FMaterialsUrl, "http://diy.example/clientpage/materials.aspx?Type=%d&&Size=%d");
  EXPECT_EQ(g.FRegUrl, "http://www.example/reg");
  // WebRegUrl is used as written, with nothing added, and feeds both FRegUrl and FWebRegUrl;
  // RegUrl only feeds the service address.
  EXPECT_EQ(g.FWebRegUrl, g.FRegUrl);
}

TEST(GlobalInfo, UnparsableNumbersFallBackAndBooleansAreIntegers) {
  TempDir dir;
  dir.Write("AlbumistConfig.INI",
            "[Manage]\nSCID=abc\nJPGQuality=85\nCompressDefaultfilesize=3MB\nShowAllPreviewButton=2\n"
            "AllPageComLimit=yes\n");
  TGlobalInfo g(dir.Path());
  // A value that is not a number falls back: 0 for SCID.
  EXPECT_EQ(g.FSCID, 0);
  EXPECT_EQ(g.FJPGQuality, 85);
  // "3MB" is not read as 3; the whole default of 1048576 stays.
  EXPECT_EQ(g.FCompressDefaultfilesize, 1048576);
  // Flags are integers: 2 counts as set, while "yes" is not a number and leaves the flag unset.
  EXPECT_TRUE(g.FShowAllPreviewButton);
  EXPECT_FALSE(g.FAllPageComLimit);
}

TEST(GlobalInfo, LegacyCodePageFileIsRead) {
  TempDir dir;
  // "厂家" in GBK, as a Windows editor would have saved it.
  dir.Write("AlbumistConfig.INI", "[Manage]\r\nManuInfo=\xB3\xA7\xBC\xD2\r\n");
  TGlobalInfo g(dir.Path());
  EXPECT_EQ(g.FManuInfo, "厂家");
}

TEST(GlobalInfo, HiddenSizesAreDecipheredAndMatchedWholly) {
  TempDir dir;
  // The list is written enciphered with the default key and read back deciphered.
  dir.Write("AlbumistConfig.INI", "[Manage]\nDeleteSizeIDList=" + albumist::EncipherSetting("@3@@17@", "wr19870527") + "\n");
  TGlobalInfo g(dir.Path());
  EXPECT_EQ(g.FDeleteSizeIDList, "@3@@17@");
  EXPECT_TRUE(g.IsSizeHidden(3));
  EXPECT_TRUE(g.IsSizeHidden(17));
  // Ids are matched between @ signs: 33 is not hidden though "@3@" is, and 1 is not hidden though
  // 17 starts with 1.
  EXPECT_FALSE(g.IsSizeHidden(33));
  EXPECT_FALSE(g.IsSizeHidden(1));
}

TEST(GlobalInfo, HiddenSizesAreDecipheredInTheConfiguredCodePage) {
  TempDir dir;
  const std::string hex = albumist::EncipherSetting("@5@", "密钥", "UTF-8");
  // A non-ASCII key gives different bytes in UTF-8 and GBK, so the two cipher texts differ.
  ASSERT_NE(hex, albumist::EncipherSetting("@5@", "密钥", "GBK")) << "the key's bytes differ";
  dir.Write("AlbumistConfig.INI", "[Manage]\nDecKey=密钥\nDeleteSizeIDList=" + hex + "\n");
  // Without LegacyCodePage the key is turned into GBK bytes, which do not decipher a list
  // enciphered with its UTF-8 bytes.
  EXPECT_FALSE(TGlobalInfo(dir.Path()).IsSizeHidden(5)) << "deciphered with the GBK key bytes";
  dir.Write("AlbumistConfig.INI", "[Manage]\nDecKey=密钥\nLegacyCodePage=UTF-8\nDeleteSizeIDList=" + hex + "\n");
  // With the code page set to UTF-8 the key bytes match and size 5 is hidden.
  EXPECT_TRUE(TGlobalInfo(dir.Path()).IsSizeHidden(5));
}

TEST(GlobalInfo, OwnDecKeyAndUndecipherableListHideNothing) {
  TempDir dir;
  dir.Write("AlbumistConfig.INI",
            "[Manage]\nDecKey=other\nDeleteSizeIDList=" + albumist::EncipherSetting("@5@", "other") + "\n");
  // A list enciphered with the configured DecKey is deciphered with that key, so size 5 is hidden.
  EXPECT_TRUE(TGlobalInfo(dir.Path()).IsSizeHidden(5));
  dir.Write("AlbumistConfig.INI", "[Manage]\nDeleteSizeIDList=zz\n");
  TGlobalInfo broken(dir.Path());
  // A value that does not decipher leaves the list empty, so no size is hidden.
  EXPECT_EQ(broken.FDeleteSizeIDList, "");
  EXPECT_FALSE(broken.IsSizeHidden(5));
}

TEST(GlobalInfo, MapTypeIdBoundaries) {
  TempDir dir;
  TGlobalInfo g(dir.Path());
  // Pins how GetMapTypeID maps ids: 399, 100 and 250 map to other ids, while 400 and 99 are
  // returned unchanged.
  EXPECT_EQ(g.GetMapTypeID(399), 10);
  EXPECT_EQ(g.GetMapTypeID(400), 400);
  EXPECT_EQ(g.GetMapTypeID(100), 17);
  EXPECT_EQ(g.GetMapTypeID(99), 99);
  EXPECT_EQ(g.GetMapTypeID(250), 18);
}

// Every field as the support tool lists it: names, order and value forms of each type, from a
// configuration that sets every key the file may hold.
TEST(GlobalInfo, DescriptionListsEveryFieldInDeclarationOrder) {
  TempDir dir;
  // kConfigFileName is written here, so the file name the constructor reads comes from that
  // constant.
  dir.Write(kConfigFileName,
      "[Manage]\n"
      "RegUrl=reg.example\n"
      "DiyUrl=diy.example\n"
      "CookieDomain=c.example\n"
      "ShopUrl=shop.example\n"
      "TmpGetImage=img.example\n"
      "TmpService=tmp.example\n"
      "WebRegUrl=http://web/reg\n"
      "WebForgetPasswordUrl=http://web/forget\n"
      "ManuInfo=maker\n"
      "SCID=7\n"
      "PageSetting=17,20,24\n"
      "JPGQuality=85\n"
      "UIUrlLeft=left\n"
      "LabelVersion=v9\n"
      "LabelVersionUrl=http://v\n"
      "ShowAllPreviewButton=1\n"
      "CompressDefaultfilesize=5000000000\n"
      "AllPageComLimit=1\n"
      "LegacyCodePage=GBK\n"
      "UploadHost=up.example\n"
      "MaxImagePixels=1000\n"
      "MaxJpegDecodeMemory=2000\n"
      "DeleteSizeIDList=41FD3398A8E8A8B5\n");
  std::string listed;
  // Each value has the temporary program folder replaced by "<root>/" so the expected text does
  // not depend on where the test runs.
  for (const auto& [name, value] : DescribeGlobalInfo(TGlobalInfo(dir.Path())))
    listed += name + "=" + ReplaceAll(value, dir.Path(), "<root>/") + "\n";
  // Booleans are listed as true or false, the software version by its enumerator name, and fields
  // set by no key show their defaults.
  EXPECT_EQ(listed, R"(FSoftWareVersion=tsvSingle
FClientVersion=2
FClientVersion2=
FBaseFormColor=15724526
FRegServiceUrl=http://reg.example/ClientLoginService/RegService.asmx?WSDL
FTmpserviceUrl=http://tmp.example/TmpServices.asmx?WSDL
FPTServicesUrl=http://shop.example/WebEditor/ServiceLayer/Printing/PrintingClientServices.asmx?WSDL
FCookieName=tyticket
FCookieValue=
FCookieDomain=http://c.example
FTempLateUrl=http://img.example/getImg.ashx
FTemplatePath=<root>/Template
FRegUrl=http://web/reg
FForgetPasswordUrl=http://web/forget
FLogined=false
FConfigFilePath=<root>/Config.INI
FShopUrl=http://shop.example/ClientPage/
FCartUrl=http://shop.example/ClientPage/Cart.aspx
FOrderUrl=http://shop.example/ClientPage/MyOrder.aspx
FChangePswUrl=http://shop.example/ClientPage/ChangePsw.aspx
FAccountDetailUrl=http://shop.example/ClientPage/MyAccountDetail.aspx
FAdUrl=http://shop.example/ClientPage/NoticList.aspx
FAddToCartUrl=http://shop.example/ClientPage/AddToCart.aspx?w=%s
FGoodListUrl=http://shop.example/ClientPage/index.aspx
FWebRegUrl=http://web/reg
FPrintingGoodsSetting=http://shop.example/WebEditor/printingGoods.aspx
FUIUrlLeft=left
FDefaultTextImgRoot=<root>/TextData/
FLocalTemplateDirRoot=<root>/Template/
FLocalTmpFontsDirRoot=<root>/Template/Fonts/
FPrintingGoodsSettingXML=<root>/Template/pg.xml
FFontsUrl=http://diy.example/FontFiles/
FWorkRoot=<root>/UserData/Work/%s/
FCardRoot=<root>/UserData/Card/%s/%s/
FTempExportRoot=<root>/UserData/Export/%s/
FMaterialsUrl=http://diy.example/clientpage/materials.aspx?Type=%d&&Size=%d
FHelpCenterUrl=http://shop.example/HelpCenter.aspx
FSkinPath=<root>/Skin/Skin1
FProdutsInfoPath=<root>/Template/ProdutsInfo/
FDetailUrl=http://shop.example/clientpage/FlashView.aspx?id=%d
FIndexPath=<root>/Skin/Skin1/index.jpg
FManuInfo=maker
FSCID=7
FAutoSetTypeByServer=true
FQQServerUrl=http://wpa.qq.com/msgrd?V=1&uin=%s
FWWserverUrl=http://amos.alicdn.com/msg.aw?v=2&uid=%s&site=cntaobao&s=1&charset=utf-8
FPicQuality=3
FJPGQuality=85
FRegInClient=true
FPassWordIsExpressly=true
FPageSetting=17,20,24
FUseOldAuth=true
FLabelVersion=v9
FLabelVersionUrl=http://v
FUpgrade=1
FShowAllPreviewButton=true
FDecKey=wr19870527
FCompressDefaultfilesize=5000000000
FWorkAddToOrder=false
FDeleteSizeIDList=@3@@17@
FAllPageComLimit=true
FileSavedCode=UTF-8
FLegacyCodePage=GBK
FUploadHost=up.example
FMaxImagePixels=1000
FMaxJpegDecodeBytes=2000
)");
}

TEST(GlobalInfo, BuildingTheConfigurationChangesNothingOutsideIt) {
  TempDir dir;
  // Each AppContext is built over the same folder; enabling tgM on the first one stands in for
  // what a custom file can switch on.
  albumist::AppContext first(dir.Path());
  first.goodTypes.SetEnabled(tgM, true);  // as "custom.xml" may
  albumist::AppContext second(dir.Path());
  TGlobalInfo alone(dir.Path());
  // Building a second context and a bare TGlobalInfo afterwards must not reset the first context's
  // switch.
  EXPECT_TRUE(first.goodTypes.IsEnabled(tgM)) << "another context or configuration leaves this one alone";
  // A new context starts from the edition's defaults, where tgM is off.
  EXPECT_FALSE(second.goodTypes.IsEnabled(tgM));
}

TEST(GlobalInfo, ContextEnablesTheKindsOfThisEdition) {
  TempDir dir;
  albumist::AppContext app(dir.Path());
  std::vector<TGoodType> enabled;
  for (int i = 0; i < kGoodTypeCount; ++i)
    if (app.goodTypes.IsEnabled(TGoodType(i))) enabled.push_back(TGoodType(i));
  // Exactly these six kinds are enabled, listed in enum order because the loop walks the ids
  // upward.
  EXPECT_EQ(enabled, (std::vector<TGoodType>{tgAlbum, tg2012Calendar, tgYearCalendar, tgposter, tgCup, tgPuzzle}));
  // GoodTypeId maps the enum to its id, 17 for albums, not the enum's position.
  EXPECT_EQ(albumist::GoodTypeId(tgAlbum), 17);
  EXPECT_EQ(app.goodTypes.Name(tg2012Calendar), "2013台历");
}

}  // namespace

}  // namespace albumist
