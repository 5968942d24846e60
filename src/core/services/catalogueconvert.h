#pragma once
// The template service's catalogue into the local catalogue, with the configured page settings
// applied to each product.
#include <cstdint>
#include <string>

#include "model/catalogue.h"
#include "services/tmpservicetypes.h"

// Page counts configured for a product type. The setting is "type*pages*minimum" items joined
// by "@" (blanks also separate items), e.g. "101*20*10@102*30*20"; items without exactly three
// parts are ignored and the first item whose type part is the type id's decimal text wins.
// No match: both counts 0. False, with the reason, when the matching item's counts are not
// integers.
bool GetPageSetting(const std::string& pageSetting, int32_t typeId, int32_t& pageCount, int32_t& minPageCount,
                    std::string& ErrorMsg);

// Fills the local catalogue (its lists are emptied first): products with the page setting
// applied, the other lists copied, then each product's custom category derived. False, with
// the reason, when the page setting does not convert; the catalogue keeps what was done.
bool ProdsInfoFromService(const albumist::tmpsvc::ProductsInfo& serviceInfo, TProductsInfo& info,
                          const std::string& pageSetting, std::string& ErrorMsg);
