#pragma once
// The template service's catalogue made ready for local use: the configured page settings
// applied to each product, each product's custom category derived.
#include <string>

#include "model/catalogue.h"

// Works on the catalogue as the service sent it (its custom categories are derived here, so
// whatever prodinfo_pctid held is replaced). False, with the reason, when the page setting does
// not convert (albumist::ApplyPageSetting); the catalogue keeps what was done.
namespace albumist {

bool PrepareServiceCatalogue(TProductsInfo& info, const std::string& pageSetting, std::string& errorMsg);

}  // namespace albumist
