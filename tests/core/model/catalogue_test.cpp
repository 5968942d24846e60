// The catalogue rules: page settings, categories, custom product types, branding.
#include <gtest/gtest.h>

#include "foundation/fileutils.h"
#include "model/cataloguerules.h"
#include "model/xmlpersistent.h"
#include "support/tempdir.h"

namespace albumist {

namespace {

using albumist::test::TempDir;

// The missing prod_id element makes loading fail, and the error names that field.
TEST(CatalogueFiles, ProductInfoWithoutProductIdIsRefused) {
  TProductInfo info;
  std::string error;
  EXPECT_FALSE(TMXMLPersistent::LoadObjFromXMLText(
      "<TProductInfo><prodinfo_ptid>17</prodinfo_ptid><prod_bindtype_id>1</prod_bindtype_id>"
      "<prod_sizeid>2</prod_sizeid><ptheme_id>3</ptheme_id><templateid>4</templateid></TProductInfo>",
      info, error));
  EXPECT_NE(error.find("prod_id"), std::string::npos) << error;
}

// The branding XML gives only a title; the fields it leaves out read as empty text.
TEST(CatalogueFiles, BrandingFileWithOnlyATitleReads) {
  TClientConfig config;
  std::string error;
  ASSERT_TRUE(TMXMLPersistent::LoadObjFromXMLText("<TClientConfig><Title>AB12</Title></TClientConfig>", config, error))
      << error;
  EXPECT_EQ(config.Title, "AB12");
  EXPECT_EQ(config.Url, "");
  EXPECT_EQ(config.TaoBaolabel, "");
}

// Items are separated by '@' or blanks and have the form type*pages*minimum. Items with two or
// four parts are skipped, and the first matching item wins. A bad number in the matching item
// fails, while bad items of other types are never read. The type is matched as text, so "017" does
// not match 17. When nothing matches, the call succeeds with 0 and 0.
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
    // The -1 presets show that the outputs are set to 0 when no item matches.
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

// Each case records, as the expected text, how the page setting and the service's counts rewrite
// the product's counts and its mip and dip items. When no "dip" appears in strParm, one with the
// page count is appended. An empty strParm therefore gains ",dip=20" with its leading comma.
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
      // The designer's maximum stays as the shop gave it, also where it equals the minimum.
      {"17*24*12", 20, 10, "mip=20,dip=20,map=20", 24, 12, "mip=24,dip=20,map=20"},
      {"", 20, 10, "t=1,mip=20,map=40", 20, 10, "t=1,mip=10,map=40,dip=20"},
  };
  for (const Case& c : cases) {
    ProductModel product;
    // Type 17 is the one the "17*…" settings name.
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
  // A matching item whose numbers do not parse makes the call fail.
  EXPECT_FALSE(albumist::ApplyPageSetting(product, 20, 10, "17*a*b", error));
}

// A catalogue with categories 5 and 7; product 1 is in both (5 listed first), 2 in 7, 3 in none;
// an entry of category 10000 names a product that is not in the catalogue.
void FillCategories(TProductsInfo& info) {
  // Each product gets a name of its own, so the tests can see whether a category name replaced it.
  for (int id : {1, 2, 3}) {
    ProductModel& product = info.listProduct.Add();
    product.prod_id = id;
    product.pt_typename = "type" + std::to_string(id);
  }
  // Each row is {entry id, category id, product id}. Product 1 is in categories 5 and 7, product 2
  // in 7, and the absent product 4 in 10000.
  const int entries[][3] = {{1, 5, 1}, {2, 7, 1}, {3, 7, 2}, {4, 10000, 4}};
  for (const auto& e : entries) {
    p_custom_product& entry = info.listCProd.Add();
    entry.pcp_id = e[0];
    entry.pcp_pct_id = e[1];
    entry.pcp_prodinfo_id = e[2];
  }
  // Category 5 appears twice. Pre-incrementing gives types 101, 102 and 103, in order.
  const std::pair<int, const char*> types[] = {{5, "Five"}, {7, "Seven"}, {5, "Five again"}};
  int ptid = 100;
  for (const auto& [id, name] : types) {
    p_custom_type& type = info.listCType.Add();
    type.pct_id = id;
    type.pct_typename = name;
    type.pct_ptid = ++ptid;
  }
}

// Product 1 keeps category 5, from its first entry, but takes "Five again", the last name given to
// category 5. Product 3 has no entry, so it keeps category 0 and its own name.
TEST(Categories, FirstMembershipAndLastCategoryNameWin) {
  TProductsInfo info;
  FillCategories(info);
  albumist::DeriveProductCategories(info);
  EXPECT_EQ(info.listProduct[0].prodinfo_pctid, 5);
  EXPECT_EQ(info.listProduct[0].pt_typename, "Five again");
  EXPECT_EQ(info.listProduct[1].prodinfo_pctid, 7);
  EXPECT_EQ(info.listProduct[1].pt_typename, "Seven");
  EXPECT_EQ(info.listProduct[2].prodinfo_pctid, 0);
  EXPECT_EQ(info.listProduct[2].pt_typename, "type3");
}

// Ids 7 and 10007 both list category 7's products, 1 and 2 in entry order, and 10005 lists
// category 5's. Id 10000 matches its entry directly and lists product 4 even though the catalogue
// has no product 4. For the type lookup, the last type with id 5 wins (103), and 10007 gives 0
// rather than category 7's type.
TEST(Categories, CustomTypeLookups) {
  TProductsInfo catalogue;
  FillCategories(catalogue);
  EXPECT_EQ(albumist::GetCustomProdIdListByCustomTypeId(catalogue, 10007), "1,2");
  EXPECT_EQ(albumist::GetCustomProdIdListByCustomTypeId(catalogue, 7), "1,2");
  EXPECT_EQ(albumist::GetCustomProdIdListByCustomTypeId(catalogue, 10005), "1");
  EXPECT_EQ(albumist::GetCustomProdIdListByCustomTypeId(catalogue, 10000), "4");
  EXPECT_EQ(albumist::GetCustomProdIdListByCustomTypeId(catalogue, 9), "");
  EXPECT_EQ(albumist::GetTypeIdByCustonTypeId(catalogue, 5), 103);  // the last entry of id 5
  EXPECT_EQ(albumist::GetTypeIdByCustonTypeId(catalogue, 7), 102);
  EXPECT_EQ(albumist::GetTypeIdByCustonTypeId(catalogue, 10007), 0);
}

}  // namespace

}  // namespace albumist
