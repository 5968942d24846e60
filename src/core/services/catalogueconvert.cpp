/*
 * Prepares a service catalogue: each product's pctid is reset to 0, its page counts are set from
 * its product type's page setting, and then categories are derived for the whole list.
 */
#include "services/catalogueconvert.h"

#include <unordered_map>

#include "model/cataloguerules.h"

namespace albumist {

bool PrepareServiceCatalogue(TProductsInfo& info, const std::string& pageSetting, std::string& errorMsg) {
  // The setting is read once per product type rather than once per product.
  struct PageCounts {
    int32_t pages = 0;
    int32_t minimum = 0;
  };
  std::unordered_map<int32_t, PageCounts> countsOfType;
  for (ProductModel& product : info.listProduct) {
    product.prodinfo_pctid = 0;
    auto counts = countsOfType.find(product.prodinfo_ptid);
    if (counts == countsOfType.end()) {
      PageCounts found;
      // This stops at the first type whose setting cannot be read. Products handled before it keep
      // their reset pctid and their new counts.
      if (!albumist::GetPageSetting(pageSetting, product.prodinfo_ptid, found.pages, found.minimum, errorMsg))
        return false;
      counts = countsOfType.emplace(product.prodinfo_ptid, found).first;
    }
    albumist::ApplyPageCounts(product, product.prodinfo_pagenum, product.prodinfo_minpagenum, counts->second.pages,
                              counts->second.minimum);
  }
  albumist::DeriveProductCategories(info);
  return true;
}

}  // namespace albumist
