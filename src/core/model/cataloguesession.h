#pragma once
// The catalogue of one running client and the custom product types that adjust it. Made once by
// main beside the configuration and handed to whatever shows or converts products.
#include <memory>

#include "model/catalogue.h"

namespace albumist {

struct CatalogueSession {
  // The catalogue in memory: empty at first, replaced once at start by the stored or downloaded
  // one (on the main thread).
  std::shared_ptr<TProductsInfo> FProdutsInfo = std::make_shared<TProductsInfo>();
  // Custom product types from "custom.xml"; none when the file is absent.
  std::shared_ptr<TCustomDefine> FCustomDefine;
};

}  // namespace albumist
