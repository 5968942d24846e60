#pragma once
// The shop's web pages (plain HTML, CSS and JS from the web folder) under the addresses the
// client opens, and the small JSON interface their scripts read.
#include "router.h"
#include "sampledata.h"
#include "shopcontext.h"

namespace albumist::shopd {

void RegisterPageRoutes(Router& router, ShopContext& ctx, const ShopData& data);

}  // namespace albumist::shopd
