// The catalogue conversion: page settings, copied lists and derived categories.
#include <gtest/gtest.h>

#include "foundation/log.h"
#include "services/catalogueconvert.h"
#include "services/soapmessage.h"
#include "services/tmpservicetypes.h"
#include "services/tmpoperations.h"
#include "shoppeer.h"
#include "support/tempdir.h"

namespace albumist {
namespace {

// Appends a product to the service's list and hands back a reference to it, so a caller can set
// fields this helper does not take, as the second test does with the type name and price.
ProductModel& AddServiceProduct(TProductsInfo& service, int32_t id, int32_t type, int32_t pages, int32_t minPages,
                                const std::string& strParm) {
  ProductModel& p = service.listProduct.Add();
  p.prod_id = id;
  p.prodinfo_ptid = type;
  p.prodinfo_pagenum = pages;
  p.prodinfo_minpagenum = minPages;
  p.strParm = strParm;
  return p;
}

// Links one product to one category; every membership made here is enabled.
void AddMembership(TProductsInfo& service, int32_t id, int32_t category, int32_t product) {
  p_custom_product& m = service.listCProd.Add();
  m.pcp_id = id;
  m.pcp_pct_id = category;
  m.pcp_prodinfo_id = product;
  m.pcp_enable = true;
}

// The catalogue as the client receives it: through the service's answer, then prepared.
bool FromService(const TProductsInfo& service, TProductsInfo& local, const std::string& setting, std::string& error) {
  // Goes through the written and re-read SOAP answer so that only what the message carries reaches
  // the client; fields outside it, such as prodinfo_pctid or pp_sortno, come back at their
  // defaults. PrepareServiceCatalogue runs only when the read succeeded, and any failure leaves
  // its reason in error.
  const std::string answer = soap::WriteSoapResponse(tmpsvc::kNamespace, "GetProductList", service);
  return soap::ReadSoapResponse(answer, "GetProductList", local, error) &&
         PrepareServiceCatalogue(local, setting, error);
}

// A setting item has the form type*pages*minimum, and items are separated by '@' or by blanks. In
// the second case type 17 matches, so pages become 24 and the minimum 12, mip then reads 24, and
// dip=24 is appended because strParm held no "dip". The third case differs only in starting at 24
// pages, and there mip takes the minimum, 12.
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
  // ASSERT inside the loop returns from the whole test, so a case that fails to convert hides the
  // cases after it; the trace names the failing one.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " / " + c.strParm);
    TProductsInfo service;
    AddServiceProduct(service, 1, c.type, c.pages, c.minPages, c.strParm);
    TProductsInfo local;
    std::string error;
    ASSERT_TRUE(FromService(service, local, c.setting, error)) << error;
    ASSERT_EQ(local.listProduct.size(), 1u);
    EXPECT_EQ(local.listProduct[0].prodinfo_pagenum, c.wantPages);
    EXPECT_EQ(local.listProduct[0].prodinfo_minpagenum, c.wantMin);
    EXPECT_EQ(local.listProduct[0].strParm, c.wantParm);
  }
}

TEST(CatalogueConversion, ListsAreCopiedAndCategoriesDerived) {
  TProductsInfo service;
  ProductModel& album = AddServiceProduct(service, 5, 17, 20, 0, "dip=1");
  album.pt_typename = "相册";
  album.prod_price = 12.5;
  // Set only to show that this value is not sent: after the round trip the category comes from
  // listCProd instead.
  album.prodinfo_pctid = 99;  // not part of the message: derived again by the client
  AddServiceProduct(service, 6, 18, 0, 0, "dip=1").pt_typename = "台历";
  AddMembership(service, 1, 30, 5);
  // The membership in category 40 comes after the one in 30, so it is not taken.
  AddMembership(service, 2, 40, 5);  // a second membership of product 5 does not count
  auto& types = service.listCType;
  types.Add().pct_id = 30;
  types.back().pct_typename = "旧名";
  types.Add().pct_id = 30;
  types.back().pct_typename = "儿童相册";  // the last type of that id names the category
  service.liBindType.Add().pbt_id = 2;
  service.liBindType.back().pbt_Remarks = "锁线";
  service.liPicSize.Add().pp_sizename = "8寸";
  service.liPicSize.back().pp_sortno = "S1";  // kept locally only

  TProductsInfo local;
  // A list the service does not fill must still come back empty, so the prepared catalogue
  // replaces rather than merges.
  local.listTheme.Add();  // whatever was there goes
  std::string error;
  ASSERT_TRUE(FromService(service, local, "", error)) << error;
  ASSERT_EQ(local.listProduct.size(), 2u);
  // Product 5 takes category 30 from its first membership and its type name from the last
  // listCType entry with id 30, which replaces its own name.
  EXPECT_EQ(local.listProduct[0].prodinfo_pctid, 30);
  EXPECT_EQ(local.listProduct[0].pt_typename, "儿童相册");
  EXPECT_EQ(local.listProduct[0].prod_price, 12.5);
  // Product 6 has no membership, so its category stays 0 and it keeps the type name the service
  // sent.
  EXPECT_EQ(local.listProduct[1].prodinfo_pctid, 0);
  EXPECT_EQ(local.listProduct[1].pt_typename, "台历");
  EXPECT_TRUE(local.listTheme.empty());
  ASSERT_EQ(local.liBindType.size(), 1u);
  EXPECT_EQ(local.liBindType[0].pbt_Remarks, "锁线");
  ASSERT_EQ(local.liPicSize.size(), 1u);
  EXPECT_EQ(local.liPicSize[0].pp_sizename, "8寸");
  EXPECT_EQ(local.liPicSize[0].pp_sortno, "");
  // Memberships and category types are copied as they came, duplicates included; only the products
  // are changed.
  EXPECT_EQ(local.listCProd.size(), 2u);
  EXPECT_EQ(local.listCType.size(), 2u);
}

TEST(CatalogueConversion, PageSettingThatIsNoNumberFailsTheCatalogue) {
  TProductsInfo service;
  AddServiceProduct(service, 1, 18, 20, 10, "mip=20");
  TProductsInfo local;
  std::string error;
  // The product's type is 18, so the item for type 17, with its unreadable page count, is never
  // parsed and the catalogue converts.
  EXPECT_TRUE(FromService(service, local, "17*x*3", error)) << "only the matching item is read";
  AddServiceProduct(service, 2, 17, 20, 10, "mip=20");
  TProductsInfo again;
  // Once a type-17 product exists, the bad item is read and the whole conversion fails, with the
  // setting text quoted in error.
  EXPECT_FALSE(FromService(service, again, "17*x*3", error));
  EXPECT_NE(error.find("17*x*3"), std::string::npos);
}

TEST(CatalogueConversion, FetchProductListAppliesTheConfiguredPageSetting) {
  test::TempDir folder;
  test::ShopPeer peer;
  TGlobalInfo info(folder.Path());
  // The peer serves the service at a local address, and info points the fetch at it.
  info.FTmpserviceUrl = peer.ServeService(tmpsvc::kService, "/TmpServices.asmx");
  TProductsInfo service;
  AddServiceProduct(service, 1, 17, 20, 10, "mip=20");
  peer.Answer(tmpsvc::kService, "GetProductList", service);

  info.FPageSetting = "17*24*12";
  TProductsInfo products;
  std::string error;
  // FetchProductList reads FPageSetting from info, so the same override as in the first cases
  // applies.
  ASSERT_TRUE(FetchProductList(info, products, error)) << error;
  EXPECT_EQ(products.listProduct[0].strParm, "mip=24,dip=24");

  info.FPageSetting = "17*24*zwölf";
  TProductsInfo broken;
  EXPECT_FALSE(FetchProductList(info, broken, error));
  // The user sees only a fixed message. The reason, which quotes the bad setting, goes to exactly
  // one line of the day's log under the same folder.
  EXPECT_EQ(error, "获取产品信息失败，请检查网格是否稳定！");
  std::vector<std::string> lines = test::DayLogLines(folder.Path());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("获取产品信息失败，原因：page setting \"17*24*zwölf\""), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace albumist
