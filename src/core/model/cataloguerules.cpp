/*
 * Applies the client's rules to the catalogue: parsing the page setting, rewriting page counts and
 * designer parameters, linking products to custom categories, and applying custom.xml.
 * ApplyPageSetting feeds what GetPageSetting finds into ApplyPageCounts. DeriveProductCategories
 * needs listCProd and listCType filled, because it overwrites prodinfo_pctid and pt_typename.
 */
#include "model/cataloguerules.h"

#include <unordered_map>

#include "foundation/numbertext.h"
#include "foundation/textutils.h"

namespace albumist {

namespace {

// Ids above 10000 are custom type ids with this offset added. 10000 itself is taken as it is.
constexpr int32_t kCustomTypeOffset = 10000;

std::vector<std::string> SplitItems(const std::string& text) {
  std::vector<std::string> items;
  std::string current;
  for (char c : text) {
    // Runs of separators produce no empty items, so "101*20*10@@ 102*30*20" gives two items.
    if (c == '@' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!current.empty()) items.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) items.push_back(std::move(current));
  return items;
}

}  // namespace

bool GetPageSetting(const std::string& pageSetting, int32_t typeId, int32_t& pageCount, int32_t& minPageCount,
                    std::string& errorMsg) {
  pageCount = 0;
  minPageCount = 0;
  const std::string type = std::to_string(typeId);
  for (const std::string& item : SplitItems(pageSetting)) {
    std::vector<std::string> parts = Split(item, '*');
    // An item such as "101*20" is skipped, but "101*x*10" for the matching type stops the search
    // with false.
    if (parts.size() != 3 || parts[0] != type) continue;
    std::optional<int32_t> pages = ParseInt32(parts[1]);
    std::optional<int32_t> minimum = ParseInt32(parts[2]);
    if (!pages || !minimum) {
      errorMsg = "page setting \"" + item + "\" is not of the form type*pages*minimum";
      return false;
    }
    pageCount = *pages;
    minPageCount = *minimum;
    return true;
  }
  // No matching item is still success, with both outputs 0.
  return true;
}

bool ApplyPageSetting(ProductModel& product, int32_t servicePageNum, int32_t serviceMinPageNum,
                      const std::string& pageSetting, std::string& errorMsg) {
  int32_t pages = 0;
  int32_t minimum = 0;
  if (!GetPageSetting(pageSetting, product.prodinfo_ptid, pages, minimum, errorMsg)) return false;
  ApplyPageCounts(product, servicePageNum, serviceMinPageNum, pages, minimum);
  return true;
}

void ApplyPageCounts(ProductModel& product, int32_t servicePageNum, int32_t serviceMinPageNum, int32_t pages,
                     int32_t minimum) {
  const std::string serviceMip = "mip=" + std::to_string(servicePageNum);
  product.prodinfo_pagenum = pages;
  // A page count of 0 means the service's page count is kept.
  if (pages == 0)
    product.prodinfo_pagenum = servicePageNum;
  else
    product.strParm = ReplaceAll(product.strParm, serviceMip, "mip=" + std::to_string(pages));
  // A minimum of 0 falls back to the service minimum.
  product.prodinfo_minpagenum = minimum != 0 ? minimum : serviceMinPageNum;
  // Example: with service pages 20, service minimum 10 and no setting, pagenum is 20 and
  // minpagenum is 10. Since 20 > 10 > 0, "mip=20" in strParm becomes "mip=10".
  if (product.prodinfo_pagenum != product.prodinfo_minpagenum &&
      product.prodinfo_pagenum > product.prodinfo_minpagenum && product.prodinfo_minpagenum > 0)
    product.strParm = ReplaceAll(product.strParm, serviceMip, "mip=" + std::to_string(product.prodinfo_minpagenum));
  // The ",dip=" item is added only when "dip" appears nowhere in strParm. It carries the final
  // page count, so the example above ends as "mip=10,dip=20".
  if (product.strParm.find("dip") == std::string::npos)
    product.strParm += ",dip=" + std::to_string(product.prodinfo_pagenum);
}

void DeriveProductCategories(TProductsInfo& info) {
  // Maps keep a 5,000-product catalogue linear.
  std::unordered_map<int32_t, int32_t> categoryOfProduct;  // first membership wins
  for (const p_custom_product& entry : info.listCProd) categoryOfProduct.try_emplace(entry.pcp_prodinfo_id, entry.pcp_pct_id);
  std::unordered_map<int32_t, const std::string*> nameOfCategory;  // last type wins
  // Holds pointers into listCType, which this function never changes, so they remain valid for the
  // loop.
  for (const p_custom_type& type : info.listCType) nameOfCategory[type.pct_id] = &type.pct_typename;
  for (ProductModel& product : info.listProduct) {
    auto membership = categoryOfProduct.find(product.prod_id);
    product.prodinfo_pctid = membership == categoryOfProduct.end() ? 0 : membership->second;
    // A product in no category, or in one without a custom type, keeps its pt_typename.
    if (product.prodinfo_pctid == 0) continue;
    auto name = nameOfCategory.find(product.prodinfo_pctid);
    if (name != nameOfCategory.end()) product.pt_typename = *name->second;
  }
}

std::string GetCustomProdIdListByCustomTypeId(const TProductsInfo& catalogue, int32_t CustomTypeId) {
  // 10005 and 5 both select category 5.
  const int32_t id = CustomTypeId <= kCustomTypeOffset ? CustomTypeId : CustomTypeId - kCustomTypeOffset;
  std::string list;
  for (const p_custom_product& entry : catalogue.listCProd) {
    if (entry.pcp_pct_id != id) continue;
    if (!list.empty()) list += ',';
    list += std::to_string(entry.pcp_prodinfo_id);
  }
  return list;
}

int32_t GetTypeIdByCustonTypeId(const TProductsInfo& catalogue, int32_t CustomTypeId) {
  int32_t typeId = 0;
  for (const p_custom_type& type : catalogue.listCType)
    if (type.pct_id == CustomTypeId) typeId = type.pct_ptid;
  return typeId;
}

void ApplyCustomDefine(const TCustomDefine& define, GoodTypeTables& kinds, TProductsInfo* catalogue) {
  // Each entry renames and shows or hides every kind with its TypeId. With a null catalogue, only
  // the kind tables change.
  for (const TCustomType& entry : define.CTypes) {
    for (int kind = 0; kind < kGoodTypeCount; ++kind) {
      if (GoodTypeId(TGoodType(kind)) != entry.TypeId) continue;
      kinds.SetName(TGoodType(kind), entry.TypeName);
      kinds.SetEnabled(TGoodType(kind), entry.Visible);
    }
    if (!catalogue) continue;
    for (ProductsType& type : catalogue->listPType)
      if (type.pt_id == entry.TypeId) type.pt_typename = entry.TypeName;
  }
}

}  // namespace albumist
