// The catalogue rules: page settings, categories, custom product types, branding.
#include <gtest/gtest.h>

#include "app/fileutils.h"
#include "app/globalinfo.h"
#include "app/goodtypes.h"
#include "app/textcipher.h"
#include "model/branding.h"
#include "model/cataloguerules.h"
#include "model/xmlpersistent.h"
#include "support/tempdir.h"

namespace {

using albumist::test::TempDir;

TEST(CatalogueFiles, ProductInfoWithoutProductIdIsRefused) {
  TProductInfo info;
  std::string error;
  EXPECT_FALSE(TMXMLPersistent::LoadObjFromXMLText(
      "<TProductInfo><prodinfo_ptid>17</prodinfo_ptid><prod_bindtype_id>1</prod_bindtype_id>"
      "<prod_sizeid>2</prod_sizeid><ptheme_id>3</ptheme_id><templateid>4</templateid></TProductInfo>",
      info, error));
  EXPECT_NE(error.find("prod_id"), std::string::npos) << error;
}

TEST(CatalogueFiles, BrandingFileWithOnlyATitleReads) {
  TClientConfig config;
  std::string error;
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLText("<TClientConfig><Title>AB12</Title></TClientConfig>", config, error))
      << error;
  EXPECT_EQ(config.Title, "AB12");
  EXPECT_EQ(config.Url, "");
  EXPECT_EQ(config.TaoBaolabel, "");
}

TEST(PageSetting, LookupTable) {
  struct Case {
    const char* setting;
    int32_t type;
    bool ok;
    int32_t pages;
    int32_t minimum;
  };
  const Case cases[] = {
      {"101*20*10@102*30*20", 102, true, 30, 20},
      {"101*20*10@102*30*20", 101, true, 20, 10},
      {"101*20*10 102*30*20", 102, true, 30, 20},  // blanks separate items too
      {"101*20*10@102*30*20", 17, true, 0, 0},
      {"", 17, true, 0, 0},
      {"17*24@17*30*10", 17, true, 30, 10},        // two parts: ignored
      {"17*24*12*1@17*30*10", 17, true, 30, 10},   // four parts: ignored
      {"17*24*12@17*30*10", 17, true, 24, 12},     // the first item wins
      {"17*x*12", 17, false, 0, 0},
      {"17**12", 17, false, 0, 0},
      {"18*x*1@17*2*1", 17, true, 2, 1},           // only the matching item is read
      {"017*5*5", 17, true, 0, 0},                 // the type is compared as text
  };
  for (const Case& c : cases) {
    int32_t pages = -1, minimum = -1;
    std::string error;
    EXPECT_EQ(albumist::GetPageSetting(c.setting, c.type, pages, minimum, error), c.ok) << c.setting;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(pages, c.pages) << c.setting;
    EXPECT_EQ(minimum, c.minimum) << c.setting;
  }
}

TEST(PageSetting, ProductPageCountsAndDesignerParameters) {
  struct Case {
    const char* setting;
    int32_t servicePages;
    int32_t serviceMinimum;
    const char* strParm;
    int32_t pages;
    int32_t minimum;
    const char* resultParm;
  };
  const Case cases[] = {
      {"", 20, 10, "mip=20", 20, 10, "mip=10,dip=20"},
      {"17*24*12", 20, 10, "mip=20", 24, 12, "mip=24,dip=24"},
      {"17*24*12", 24, 10, "mip=24", 24, 12, "mip=12,dip=24"},
      {"", 20, 20, "mip=20", 20, 20, "mip=20,dip=20"},
      {"", 20, 0, "mip=20", 20, 0, "mip=20,dip=20"},
      {"", 20, 10, "mip=20,xdip=1", 20, 10, "mip=10,xdip=1"},  // "dip" anywhere: no item added
      {"", 20, 10, "", 20, 10, ",dip=20"},
      {"17*0*12", 20, 10, "mip=20", 20, 12, "mip=12,dip=20"},  // page count 0: the service's stays
  };
  for (const Case& c : cases) {
    ProductModel product;
    product.prodinfo_ptid = 17;
    product.strParm = c.strParm;
    std::string error;
    ASSERT_TRUE(albumist::ApplyPageSetting(product, c.servicePages, c.serviceMinimum, c.setting, error)) << error;
    EXPECT_EQ(product.prodinfo_pagenum, c.pages) << c.setting << " " << c.strParm;
    EXPECT_EQ(product.prodinfo_minpagenum, c.minimum) << c.setting << " " << c.strParm;
    EXPECT_EQ(product.strParm, c.resultParm) << c.setting << " " << c.strParm;
  }
  ProductModel product;
  product.prodinfo_ptid = 17;
  std::string error;
  EXPECT_FALSE(albumist::ApplyPageSetting(product, 20, 10, "17*a*b", error));
}

// A catalogue with categories 5 and 7; product 1 is in both (5 listed first), 2 in 7, 3 in none;
// an entry of category 10000 names a product that is not in the catalogue.
void fillCategories(TProductsInfo& info) {
  for (int id : {1, 2, 3}) {
    ProductModel& product = info.listProduct.Add();
    product.prod_id = id;
    product.pt_typename = "type" + std::to_string(id);
  }
  const int entries[][3] = {{1, 5, 1}, {2, 7, 1}, {3, 7, 2}, {4, 10000, 4}};
  for (const auto& e : entries) {
    p_custom_product& entry = info.listCProd.Add();
    entry.pcp_id = e[0];
    entry.pcp_pct_id = e[1];
    entry.pcp_prodinfo_id = e[2];
  }
  const std::pair<int, const char*> types[] = {{5, "Five"}, {7, "Seven"}, {5, "Five again"}};
  int ptid = 100;
  for (const auto& [id, name] : types) {
    p_custom_type& type = info.listCType.Add();
    type.pct_id = id;
    type.pct_typename = name;
    type.pct_ptid = ++ptid;
  }
}

TEST(Categories, FirstMembershipAndLastCategoryNameWin) {
  TProductsInfo info;
  fillCategories(info);
  albumist::DeriveProductCategories(info);
  EXPECT_EQ(info.listProduct[0].prodinfo_pctid, 5);
  EXPECT_EQ(info.listProduct[0].pt_typename, "Five again");
  EXPECT_EQ(info.listProduct[1].prodinfo_pctid, 7);
  EXPECT_EQ(info.listProduct[1].pt_typename, "Seven");
  EXPECT_EQ(info.listProduct[2].prodinfo_pctid, 0);
  EXPECT_EQ(info.listProduct[2].pt_typename, "type3");
}

TEST(Categories, CustomTypeLookups) {
  TempDir dir;
  TGlobalInfo global(dir.path());
  fillCategories(*global.FProdutsInfo);
  EXPECT_EQ(albumist::GetCustomProdIdListByCustomTypeId(global, 10007), "1,2");
  EXPECT_EQ(albumist::GetCustomProdIdListByCustomTypeId(global, 7), "1,2");
  EXPECT_EQ(albumist::GetCustomProdIdListByCustomTypeId(global, 10005), "1");
  EXPECT_EQ(albumist::GetCustomProdIdListByCustomTypeId(global, 10000), "4");
  EXPECT_EQ(albumist::GetCustomProdIdListByCustomTypeId(global, 9), "");
  EXPECT_EQ(albumist::GetTypeIdByCustonTypeId(global, 5), 103);  // the last entry of id 5
  EXPECT_EQ(albumist::GetTypeIdByCustonTypeId(global, 7), 102);
  EXPECT_EQ(albumist::GetTypeIdByCustonTypeId(global, 10007), 0);
}

class CustomDefine : public ::testing::Test {
 protected:
  void TearDown() override { albumist::ResetGoodTypeTables(); }
  TempDir dir;
};

TEST_F(CustomDefine, EntriesRenameAndShowKindsAndCatalogueTypes) {
  dir.write("custom.xml",
            std::string(albumist::kUtf8Bom) +
                "<TCustomDefine><ShowTheme>True</ShowTheme><ShowShape>false</ShowShape><CTypes>"
                "<TCustomType><TypeId>13</TypeId><TypeName>贺卡</TypeName><Visible>True</Visible></TCustomType>"
                "<TCustomType><TypeId>17</TypeId><TypeName>First</TypeName><Visible>True</Visible></TCustomType>"
                "<TCustomType><TypeId>17</TypeId><TypeName>Later</TypeName><Visible>False</Visible></TCustomType>"
                "</CTypes></TCustomDefine>");
  TGlobalInfo global(dir.path());
  ProductsType& type = global.FProdutsInfo->listPType.Add();
  type.pt_id = 17;
  type.pt_typename = "照片书";
  global.FProdutsInfo->listPType.Add().pt_id = 18;
  EXPECT_FALSE(albumist::GoodTypeIsEnabled(tgM));

  EXPECT_TRUE(albumist::LoadCustomDefine(global));
  ASSERT_TRUE(global.FCustomDefine);
  EXPECT_TRUE(global.FCustomDefine->ShowTheme);
  EXPECT_TRUE(albumist::GoodTypeIsEnabled(tgM));
  EXPECT_EQ(albumist::GoodTypeName(tgM), "贺卡");
  EXPECT_EQ(albumist::GoodTypeName(tgAlbum), "Later");
  EXPECT_FALSE(albumist::GoodTypeIsEnabled(tgAlbum));
  EXPECT_EQ(global.FProdutsInfo->listPType[0].pt_typename, "Later");
  EXPECT_EQ(global.FProdutsInfo->listPType[1].pt_typename, "");
}

TEST_F(CustomDefine, MissingOrBrokenFileChangesNothing) {
  TGlobalInfo global(dir.path());
  const bool albumEnabled = albumist::GoodTypeIsEnabled(tgAlbum);
  EXPECT_FALSE(albumist::LoadCustomDefine(global));
  EXPECT_FALSE(global.FCustomDefine);

  // The first entry is fine, the second is not: no entry is applied.
  dir.write("custom.xml",
            "<TCustomDefine><ShowTheme>True</ShowTheme><ShowShape>True</ShowShape><CTypes>"
            "<TCustomType><TypeId>17</TypeId><TypeName>X</TypeName><Visible>False</Visible></TCustomType>"
            "<TCustomType><TypeId>oops</TypeId></TCustomType></CTypes></TCustomDefine>");
  EXPECT_TRUE(albumist::LoadCustomDefine(global));
  ASSERT_TRUE(global.FCustomDefine);
  EXPECT_FALSE(global.FCustomDefine->ShowTheme);
  EXPECT_TRUE(global.FCustomDefine->CTypes.empty());
  EXPECT_EQ(albumist::GoodTypeIsEnabled(tgAlbum), albumEnabled);
  EXPECT_EQ(albumist::GoodTypeName(tgAlbum), "照片书");
}

TEST(Branding, DeciphersEveryValueAndDropsBrokenOnes) {
  TempDir dir;
  TGlobalInfo global(dir.path());
  auto enc = [&](const std::string& text) { return albumist::EncipherSetting(text, global.FDecKey); };
  dir.write("start.jpg", "picture");
  dir.write("config.xml", std::string(albumist::kUtf8Bom) + "<TClientConfig><Title>" + enc("小店相册") +
                              "</Title><IndexPicUrl>" + enc("http://shop.example/pics/start.jpg?v=2") +
                              "</IndexPicUrl><Url>" + enc("http://shop.example") + "</Url><TaoBaoUrl>" +
                              "not-hex!" + "</TaoBaoUrl><QQ>" + enc("12345") + "</QQ><WW>" + "XYZ" +
                              "</WW><Urllabel>" + enc("网站：") + "</Urllabel><TaoBaolabel>" + enc("淘宝：") +
                              "</TaoBaolabel></TClientConfig>");
  albumist::TBrandingValues values = albumist::ApplyBranding(global);
  EXPECT_TRUE(values.FileRead);
  EXPECT_EQ(values.Title, "小店相册");
  EXPECT_EQ(global.FIndexPath, dir.path() + "start.jpg");
  EXPECT_EQ(values.IndexPath, global.FIndexPath);
  EXPECT_EQ(values.Url, "http://shop.example");
  EXPECT_EQ(values.UrlCaption, "网站：http://shop.example");
  EXPECT_EQ(values.TaoBaoUrl, "");  // undecipherable: absent
  EXPECT_EQ(values.TaoBaoCaption, "");
  EXPECT_EQ(values.QQ, "12345");
  EXPECT_EQ(values.WW, "");
}

TEST(Branding, MissingPictureAndMissingFileKeepTheDefaults) {
  TempDir dir;
  TGlobalInfo global(dir.path());
  const std::string defaultIndex = global.FIndexPath;
  EXPECT_FALSE(albumist::ApplyBranding(global).FileRead);
  dir.write("config.xml", "<TClientConfig><IndexPicUrl>" +
                              albumist::EncipherSetting("http://x/none.jpg", global.FDecKey) +
                              "</IndexPicUrl></TClientConfig>");
  albumist::TBrandingValues values = albumist::ApplyBranding(global);
  EXPECT_TRUE(values.FileRead);
  EXPECT_EQ(values.Title, "");
  EXPECT_EQ(global.FIndexPath, defaultIndex);
}

}  // namespace
