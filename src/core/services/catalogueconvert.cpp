#include "services/catalogueconvert.h"

#include "model/cataloguerules.h"

namespace albumist {

bool PrepareServiceCatalogue(TProductsInfo& info, const std::string& pageSetting, std::string& ErrorMsg) {
  for (ProductModel& product : info.listProduct) {
    product.prodinfo_pctid = 0;
    if (!albumist::ApplyPageSetting(product, product.prodinfo_pagenum, product.prodinfo_minpagenum, pageSetting,
                                    ErrorMsg))
      return false;
  }
  albumist::DeriveProductCategories(info);
  return true;
}

}  // namespace albumist
