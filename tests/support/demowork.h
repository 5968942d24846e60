#pragma once
// A new work as the catalogue starts one from the demo shop, for tests of saving and sending it.
#include <string>
#include <vector>

#include "foundation/globalinfo.h"
#include "model/catalogue.h"
#include "store/workinfo.h"

namespace albumist::test {

// Fills `work` from the shop's template 1001 under its first product (`catalogue` gets the
// shop's product list) and writes a black 64×48 JPEG into the work's "Default/" folder for each
// name of `photos`. The product's id; 0, with a failure, when the shop does not give them.
int StartDemoWork(const TGlobalInfo& config, TWorkInfo& work, TProductsInfo& catalogue,
                  const std::vector<std::string>& photos);

}  // namespace albumist::test
