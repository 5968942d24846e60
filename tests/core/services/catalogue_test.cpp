// The catalogue conversion: page settings, copied lists and derived categories.
#include <gtest/gtest.h>

#include "app/log.h"
#include "services/catalogueconvert.h"
#include "services/tmpoperations.h"
#include "shoppeer.h"
#include "support/tempdir.h"

namespace albumist {
namespace {

tmpsvc::ProductModel serviceProduct(int32_t id, int32_t type, int32_t pages, int32_t minPages, const std::string& strParm) {
  tmpsvc::ProductModel p;
  p.prod_id = id;
  p.prodinfo_ptid = type;
  p.prodinfo_pagenum = pages;
  p.prodinfo_minpagenum = minPages;
  p.strParm.set(strParm);
  return p;
}

TEST(CatalogueConversion, PageSettingOverridesCountsAndRewritesDesignParameters) {
  struct Case {
    const char* setting;
    int32_t type, pages, minPages;
    const char* strParm;
    int32_t wantPages, wantMin;
    const char* wantParm;
  };
  const Case cases[] = {
      {"", 17, 20, 10, "mip=20", 20, 10, "mip=10,dip=20"},
      {"17*24*12", 17, 20, 10, "mip=20", 24, 12, "mip=24,dip=24"},
      {"17*24*12", 17, 24, 10, "mip=24", 24, 12, "mip=12,dip=24"},
      {"101*20*10@17*30*0", 17, 20, 8, "p=5,mip=20", 30, 8, "p=5,mip=30,dip=30"},  // second item, minimum kept
      {"17*24*12 18*40*30", 18, 20, 0, "mip=20", 40, 30, "mip=40,dip=40"},       // blanks separate items
      {"17*24", 17, 20, 0, "mip=20", 20, 0, "mip=20,dip=20"},                   // two parts: ignored
      {"17*24*12", 18, 20, 20, "x=1", 20, 20, "x=1,dip=20"},                     // other type
      {"", 17, 20, 10, "mip=20,xdipx=1", 20, 10, "mip=10,xdipx=1"},              // "dip" anywhere
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " / " + c.strParm);
    tmpsvc::ProductsInfo service;
    service.listProduct.assign().push_back(serviceProduct(1, c.type, c.pages, c.minPages, c.strParm));
    TProductsInfo local;
    std::string error;
    ASSERT_TRUE(ProdsInfoFromService(service, local, c.setting, error)) << error;
    ASSERT_EQ(local.listProduct.size(), 1u);
    EXPECT_EQ(local.listProduct[0].prodinfo_pagenum, c.wantPages);
    EXPECT_EQ(local.listProduct[0].prodinfo_minpagenum, c.wantMin);
    EXPECT_EQ(local.listProduct[0].strParm, c.wantParm);
  }
}

TEST(CatalogueConversion, ListsAreCopiedAndCategoriesDerived) {
  tmpsvc::ProductsInfo service;
  auto& products = service.listProduct.assign();
  products.push_back(serviceProduct(5, 17, 20, 0, "dip=1"));
  products.back().pt_typename.set("相册");
  products.back().prod_price = 12.5;
  products.push_back(serviceProduct(6, 18, 0, 0, "dip=1"));
  products.back().pt_typename.set("台历");
  auto& members = service.listCProd.assign();
  members.push_back({1, 30, 5, true, 0});
  members.push_back({2, 40, 5, true, 0});  // a second membership of product 5 does not count
  auto& types = service.listCType.assign();
  types.emplace_back().pct_id = 30;
  types.back().pct_typename.set("旧名");
  types.emplace_back().pct_id = 30;
  types.back().pct_typename.set("儿童相册");  // the last type of that id names the category
  auto& bindings = service.liBindType.assign();
  bindings.emplace_back().pbt_id = 2;
  bindings.back().pbt_remarks.set("锁线");
  service.liPicSize.assign().emplace_back().pp_sizename.set("8寸");

  TProductsInfo local;
  local.listTheme.Add();  // whatever was there goes
  std::string error;
  ASSERT_TRUE(ProdsInfoFromService(service, local, "", error)) << error;
  ASSERT_EQ(local.listProduct.size(), 2u);
  EXPECT_EQ(local.listProduct[0].prodinfo_pctid, 30);
  EXPECT_EQ(local.listProduct[0].pt_typename, "儿童相册");
  EXPECT_EQ(local.listProduct[0].prod_price, 12.5);
  EXPECT_EQ(local.listProduct[1].prodinfo_pctid, 0);
  EXPECT_EQ(local.listProduct[1].pt_typename, "台历");
  EXPECT_TRUE(local.listTheme.empty());
  ASSERT_EQ(local.liBindType.size(), 1u);
  EXPECT_EQ(local.liBindType[0].pbt_Remarks, "锁线");
  ASSERT_EQ(local.liPicSize.size(), 1u);
  EXPECT_EQ(local.liPicSize[0].pp_sizename, "8寸");
  EXPECT_EQ(local.liPicSize[0].pp_sortno, "");
  EXPECT_EQ(local.listCProd.size(), 2u);
  EXPECT_EQ(local.listCType.size(), 2u);
}

TEST(CatalogueConversion, PageSettingThatIsNoNumberFailsTheCatalogue) {
  tmpsvc::ProductsInfo service;
  service.listProduct.assign().push_back(serviceProduct(1, 18, 20, 10, "mip=20"));
  TProductsInfo local;
  std::string error;
  EXPECT_TRUE(ProdsInfoFromService(service, local, "17*x*3", error)) << "only the matching item is read";
  service.listProduct.assign().push_back(serviceProduct(2, 17, 20, 10, "mip=20"));
  EXPECT_FALSE(ProdsInfoFromService(service, local, "17*x*3", error));
  EXPECT_NE(error.find("17*x*3"), std::string::npos);
}

TEST(CatalogueConversion, FetchProductListAppliesTheConfiguredPageSetting) {
  test::TempDir folder;
  test::ShopPeer peer;
  TGlobalInfo info(folder.path());
  info.FTmpserviceUrl = peer.serveService(tmpsvc::kService, "/TmpServices.asmx");
  tmpsvc::ProductsInfo service;
  service.listProduct.assign().push_back(serviceProduct(1, 17, 20, 10, "mip=20"));
  peer.answer(tmpsvc::kService, "GetProductList", service);

  info.FPageSetting = "17*24*12";
  TProductsInfo products;
  std::string error;
  ASSERT_TRUE(FetchProductList(info, products, error)) << error;
  EXPECT_EQ(products.listProduct[0].strParm, "mip=24,dip=24");

  info.FPageSetting = "17*24*zwölf";
  TProductsInfo broken;
  EXPECT_FALSE(FetchProductList(info, broken, error));
  EXPECT_EQ(error, "获取产品信息失败，请检查网格是否稳定！");
  std::vector<std::string> lines = test::DayLogLines(folder.path());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("获取产品信息失败，原因：page setting \"17*24*zwölf\""), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace albumist
