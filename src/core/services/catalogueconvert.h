#pragma once
// The template service's catalogue into the local catalogue, with the configured page settings
// applied to each product.
#include <cstdint>
#include <string>

#include "model/catalogue.h"
#include "services/tmpservicetypes.h"

// Fills the local catalogue (its lists are emptied first): products with the page setting
// applied (albumist::ApplyPageSetting), the other lists copied, then each product's custom category derived. False, with
// the reason, when the page setting does not convert; the catalogue keeps what was done.
bool ProdsInfoFromService(const albumist::tmpsvc::ProductsInfo& serviceInfo, TProductsInfo& info,
                          const std::string& pageSetting, std::string& ErrorMsg);
