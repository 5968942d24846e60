/*
 * Checks how TGlobalInfo builds its settings from a program folder and an optional
 * AlbumistConfig.INI in it. Without that file, the defaults and the paths below the program folder
 * are checked. With it, host names from [Manage] are expanded into full URLs, and numbers that
 * fail to parse fall back to their defaults. The same file also supplies text in the legacy code
 * page and enciphered lists of hidden sizes. Construction also resets the global good type tables,
 * so each test builds its own TGlobalInfo in a fresh TempDir.
 */
#include "app/globalinfo.h"

#include <gtest/gtest.h>

#include <map>

#include "app/codepage.h"
#include "app/textcipher.h"
#include "support/tempdir.h"

namespace {

using albumist::test::TempDir;

// Turns the ordered name/value pairs into a map for lookup by name; a repeated name would keep its
// last value.
std::map<std::string, std::string> describe(const TGlobalInfo& info) {
  std::map<std::string, std::string> fields;
  for (const auto& [name, value] : albumist::DescribeGlobalInfo(info)) fields[name] = value;
  return fields;
}

TEST(GlobalInfo, DefaultsWithoutConfigurationFile) {
  TempDir dir;
  TGlobalInfo g(dir.path());
  // With no configuration the service host is empty, so the template is left with nothing between
  // the scheme and the path.
  EXPECT_EQ(g.FTmpserviceUrl, "http:///TmpServices.asmx?WSDL");
  EXPECT_EQ(g.FCompressDefaultfilesize, 1048576);
  EXPECT_EQ(g.FBaseFormColor, 15724526u);
  EXPECT_EQ(g.FDecKey, "wr19870527");
  EXPECT_EQ(g.FCookieName, "tyticket");
  EXPECT_EQ(g.FSoftWareVersion, tsvSingle);
  EXPECT_EQ(g.FClientVersion, 2);
  EXPECT_EQ(g.FPicQuality, 3);
  EXPECT_EQ(g.FUpgrade, 1);
  EXPECT_TRUE(g.FRegInClient && g.FPassWordIsExpressly && g.FUseOldAuth && g.FAutoSetTypeByServer);
  EXPECT_FALSE(g.FLogined || g.FWorkAddToOrder || g.FAllPageComLimit || g.FShowAllPreviewButton);
  EXPECT_EQ(g.FSCID, 0);
  EXPECT_EQ(g.FJPGQuality, 0);
  EXPECT_EQ(g.FDeleteSizeIDList, "");
  EXPECT_EQ(g.FLegacyCodePage, "GBK");
  EXPECT_EQ(g.FileSavedCode, "UTF-8");
  // Folders hang below the program folder.
  EXPECT_EQ(g.FWorkRoot, dir.path() + "UserData/Work/%s/");
  // The %s placeholders are kept unfilled in the stored paths.
  EXPECT_EQ(g.FCardRoot, dir.path() + "UserData/Card/%s/%s/");
  EXPECT_EQ(g.FTempExportRoot, dir.path() + "UserData/Export/%s/");
  EXPECT_EQ(g.FTemplatePath, dir.path() + "Template");
  EXPECT_EQ(g.FLocalTmpFontsDirRoot, dir.path() + "Template/Fonts/");
  EXPECT_EQ(g.FPrintingGoodsSettingXML, dir.path() + "Template/pg.xml");
  EXPECT_EQ(g.FProdutsInfoPath, dir.path() + "Template/ProdutsInfo/");
  EXPECT_EQ(g.FIndexPath, dir.path() + "Skin/Skin1/index.jpg");
  EXPECT_EQ(g.FConfigFilePath, dir.path() + "Config.INI");
  EXPECT_EQ(g.FDefaultTextImgRoot, dir.path() + "TextData/");
  EXPECT_EQ(g.FQQServerUrl.substr(g.FQQServerUrl.find('/', 7)), "/msgrd?V=1&uin=%s");
}

TEST(GlobalInfo, UrlRulesKeepEachTemplatesCapitalisation) {
  TempDir dir;
  dir.write("AlbumistConfig.INI",
            "[Manage]\r\nRegUrl=reg.example\r\nDiyUrl=diy.example\r\nCookieDomain=shop.example\r\n"
            "ShopUrl=www.example\r\nTmpGetImage=img.example\r\nTmpService=tmp.example\r\n"
            "WebRegUrl=http://www.example/reg\r\n");
  TGlobalInfo g(dir.path());
  EXPECT_EQ(g.FRegServiceUrl, "http://reg.example/ClientLoginService/RegService.asmx?WSDL");
  EXPECT_EQ(g.FTmpserviceUrl, "http://tmp.example/TmpServices.asmx?WSDL");
  // The cookie domain gets the scheme prepended as well.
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
  EXPECT_EQ(g.FDetailUrl, "http://www.example/clientpage/FlashView.aspx?id=%d");
  EXPECT_EQ(g.FHelpCenterUrl, "http://www.example/HelpCenter.aspx");
  EXPECT_EQ(g.FFontsUrl, "http://diy.example/FontFiles/");
  EXPECT_EQ(g.FMaterialsUrl, "http://diy.example/clientpage/materials.aspx?Type=%d&&Size=%d");
  // FRegUrl is WebRegUrl taken unchanged, scheme included, while RegUrl only feeds the
  // registration service URL.
  EXPECT_EQ(g.FRegUrl, "http://www.example/reg");
  EXPECT_EQ(g.FWebRegUrl, g.FRegUrl);
}

TEST(GlobalInfo, UnparsableNumbersFallBackAndBooleansAreIntegers) {
  TempDir dir;
  // Plain LF line ends are read too. "abc" and "3MB" do not parse, so SCID and the default file
  // size keep their defaults, while 85 is taken.
  dir.write("AlbumistConfig.INI",
            "[Manage]\nSCID=abc\nJPGQuality=85\nCompressDefaultfilesize=3MB\nShowAllPreviewButton=2\n"
            "AllPageComLimit=yes\n");
  TGlobalInfo g(dir.path());
  EXPECT_EQ(g.FSCID, 0);
  EXPECT_EQ(g.FJPGQuality, 85);
  EXPECT_EQ(g.FCompressDefaultfilesize, 1048576);
  // Booleans are read as integers: 2 is non-zero and so true, and "yes" is not a number and falls
  // back to the default false.
  EXPECT_TRUE(g.FShowAllPreviewButton);
  EXPECT_FALSE(g.FAllPageComLimit);
}

TEST(GlobalInfo, LegacyCodePageFileIsRead) {
  TempDir dir;
  // "厂家" in GBK, as a Windows editor would have saved it.
  dir.write("AlbumistConfig.INI", "[Manage]\r\nManuInfo=\xB3\xA7\xBC\xD2\r\n");
  TGlobalInfo g(dir.path());
  // The value arrives as UTF-8 after the file is read in the legacy code page.
  EXPECT_EQ(g.FManuInfo, "厂家");
}

TEST(GlobalInfo, HiddenSizesAreDecipheredAndMatchedWholly) {
  TempDir dir;
  albumist::SetLegacyCodePage("GBK");
  // The list is stored enciphered with the default DecKey, and construction deciphers it.
  dir.write("AlbumistConfig.INI", "[Manage]\nDeleteSizeIDList=" + albumist::EncipherSetting("@3@@17@", "wr19870527") + "\n");
  TGlobalInfo g(dir.path());
  EXPECT_EQ(g.FDeleteSizeIDList, "@3@@17@");
  EXPECT_TRUE(g.IsSizeHidden(3));
  EXPECT_TRUE(g.IsSizeHidden(17));
  // 33 is not hidden even though "3" occurs in "@3@@17@", because ids are matched whole between @
  // signs; likewise 1 is not found inside 17.
  EXPECT_FALSE(g.IsSizeHidden(33));
  EXPECT_FALSE(g.IsSizeHidden(1));
}

TEST(GlobalInfo, OwnDecKeyAndUndecipherableListHideNothing) {
  TempDir dir;
  // With DecKey set in the file, the list is deciphered with that key instead of the default.
  dir.write("AlbumistConfig.INI",
            "[Manage]\nDecKey=other\nDeleteSizeIDList=" + albumist::EncipherSetting("@5@", "other") + "\n");
  EXPECT_TRUE(TGlobalInfo(dir.path()).IsSizeHidden(5));
  // "zz" cannot be deciphered, so the list ends up empty and no size is hidden.
  dir.write("AlbumistConfig.INI", "[Manage]\nDeleteSizeIDList=zz\n");
  TGlobalInfo broken(dir.path());
  EXPECT_EQ(broken.FDeleteSizeIDList, "");
  EXPECT_FALSE(broken.IsSizeHidden(5));
}

TEST(GlobalInfo, MapTypeIdBoundaries) {
  TempDir dir;
  TGlobalInfo g(dir.path());
  // The boundaries of the mapping: 399 maps to 10 while 400 comes back unchanged, 100 maps to 17
  // while 99 comes back unchanged, and 250 maps to 18.
  EXPECT_EQ(g.GetMapTypeID(399), 10);
  EXPECT_EQ(g.GetMapTypeID(400), 400);
  EXPECT_EQ(g.GetMapTypeID(100), 17);
  EXPECT_EQ(g.GetMapTypeID(99), 99);
  EXPECT_EQ(g.GetMapTypeID(250), 18);
}

TEST(GlobalInfo, ConstructionResetsTheEnabledKinds) {
  TempDir dir;
  // The good type tables are global. They are reset and photo is enabled first, so the test shows
  // that constructing TGlobalInfo overrides that choice.
  albumist::ResetGoodTypeTables();
  albumist::SetGoodTypeEnabled(tgPhoto, true);
  TGlobalInfo g(dir.path());
  std::vector<TGoodType> enabled;
  for (int i = 0; i < kGoodTypeCount; ++i)
    if (albumist::GoodTypeIsEnabled(TGoodType(i))) enabled.push_back(TGoodType(i));
  // Photo is off again, and only these six kinds are enabled among all kGoodTypeCount kinds.
  EXPECT_EQ(enabled, (std::vector<TGoodType>{tgAlbum, tg2012Calendar, tgYearCalendar, tgposter, tgCup, tgPuzzle}));
  EXPECT_EQ(albumist::GoodTypeId(tgAlbum), 17);
  // The tables hold each kind's id and display name as well.
  EXPECT_EQ(albumist::GoodTypeName(tg2012Calendar), "2013台历");
}

TEST(GlobalInfo, DescriptionListsFieldsInDeclarationOrder) {
  TempDir dir;
  TGlobalInfo g(dir.path());
  auto fields = albumist::DescribeGlobalInfo(g);
  ASSERT_FALSE(fields.empty());
  // The description starts with FSoftWareVersion.
  EXPECT_EQ(fields.front().first, "FSoftWareVersion");
  // Numbers are written in decimal and booleans as words.
  EXPECT_EQ(describe(g).at("FBaseFormColor"), "15724526");
  EXPECT_EQ(describe(g).at("FLogined"), "false");
}

}  // namespace
