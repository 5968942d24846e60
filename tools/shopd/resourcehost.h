#pragma once
// The download side of the shop: template pictures at any scale text, font pictures, font
// files, product thumbnails and the photo-print settings file.
#include <string>

#include "router.h"
#include "shopcontext.h"

namespace albumist::shopd {

// `PrintSettingsXml` is the body of the photo-print settings page.
void RegisterResourceRoutes(Router& router, ShopContext& ctx, std::string printSettingsXml);

}  // namespace albumist::shopd
