#pragma once
// The rules the client applies to the catalogue: the page setting, the custom categories and
// the custom product types of "custom.xml".
#include <cstdint>
#include <string>

#include "foundation/goodtypes.h"
#include "model/catalogue.h"

namespace albumist {

// Looks the product type up in a page setting such as "101*20*10@102*30*20": items separated by
// "@" or blanks, each "type*pages*minimum"; items with another number of parts are ignored.
// The first item of the type wins. No item: both results 0. False (with the reason) when the
// matching item's page count or minimum is not an integer.
bool GetPageSetting(const std::string& pageSetting, int32_t typeId, int32_t& pageCount, int32_t& minPageCount,
                    std::string& errorMsg);

// Page counts and designer parameters of a product being converted from the service. Expects
// prodinfo_ptid and strParm already copied from the service product; sets prodinfo_pagenum,
// prodinfo_minpagenum and rewrites strParm ("mip=" items, the ",dip=" item).
bool ApplyPageSetting(ProductModel& product, int32_t servicePageNum, int32_t serviceMinPageNum,
                      const std::string& pageSetting, std::string& errorMsg);
// The same with the page counts GetPageSetting found for the product's type.
void ApplyPageCounts(ProductModel& product, int32_t servicePageNum, int32_t serviceMinPageNum, int32_t pageCount,
                     int32_t minPageCount);

// Each product takes the category of the first listCProd entry naming it (0 when none), and
// the name of the (last) custom type of that category as its type name.
void DeriveProductCategories(TProductsInfo& info);

// Custom types are addressed with 10000 added; both forms look for the same category. The
// product ids of the category's entries joined by ",", in list order.
std::string GetCustomProdIdListByCustomTypeId(const TProductsInfo& catalogue, int32_t CustomTypeId);
// pct_ptid of the last custom type with that id; 0 when none.
int32_t GetTypeIdByCustonTypeId(const TProductsInfo& catalogue, int32_t CustomTypeId);

// Applies the entries of "custom.xml" to the product-kind tables and the catalogue's type
// names (later entries win). The file itself is read by the store (store/cataloguefiles.h).
void ApplyCustomDefine(const TCustomDefine& define, GoodTypeTables& kinds, TProductsInfo* catalogue);

}  // namespace albumist
