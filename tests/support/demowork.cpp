/*
 * Prepares a work the way the catalogue would. It fetches template 1001 and the product list from
 * the shop and ties the work to the first product. It then writes small black JPEGs into the
 * work's Default folder to act as its photos.
 */
#include "demowork.h"

#include <gtest/gtest.h>
#include <vips/vips8>

#include "foundation/fileutils.h"
#include "imaging/imagecodec.h"
#include "services/tmpoperations.h"

namespace albumist::test {

int StartDemoWork(const TGlobalInfo& config, TWorkInfo& work, TProductsInfo& catalogue,
                  const std::vector<std::string>& photos) {
  std::string error;
  if (!FetchTemplate(config, 1001, work.book, error) || !FetchProductList(config, catalogue, error) ||
      catalogue.listProduct.empty()) {
    ADD_FAILURE() << "the demo shop gave no template or product: " << error;
    return 0;
  }
  // The empty check above guarantees this first entry exists.
  const int productId = catalogue.listProduct[0].prod_id;
  work.GrenProdsInfo(catalogue, config.FManuInfo, productId, 1001);
  EXPECT_TRUE(EnsureFolder(work.userWorkRoot + "Default"));
  images::EnsureImageLibrary();
  for (const std::string& name : photos)
    vips::VImage::black(64, 48).jpegsave((work.userWorkRoot + "Default/" + name).c_str());
  return productId;
}

}  // namespace albumist::test
