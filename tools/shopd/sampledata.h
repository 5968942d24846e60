#pragma once
// The shop's offer: catalogue, templates, fonts and photo-print settings. Made once in an
// empty data folder (with the demo account), read from there at every start.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/tmpservicetypes.h"
#include "shopcontext.h"
#include "shopfonts.h"

namespace albumist::shopd {

inline constexpr const char* kDemoUserEmail = "demo@example.com";
inline constexpr const char* kDemoUserPassword = "demo1234";
inline constexpr const char* kDemoUserNickName = "演示用户";

// One photo-print product of the print settings.
struct PrintProduct {
  int prodId = 0;
  int sizeId = 0;
  std::string name;
  std::string pixels;  // "W*H"
  double widthMm = 0, heightMm = 0;
  double price = 0;
};

struct ShopData {
  // Product thumbnails are stored as paths ("/ProductThumbs/…"); answers prefix the host.
  TProductsInfo catalogue;
  std::map<int, std::unique_ptr<TBook>> templates;
  std::vector<ShopFont> fonts;
  std::vector<PrintProduct> printProducts;
  std::string printSettingsXml;

  const ProductModel* Product(int prodId) const;
};

// Makes whatever is missing of the sample offer, then reads it. `notes` collects problems
// that still let the shop run.
bool PrepareShopData(ShopContext& ctx, ShopData& data, std::string& notes, std::string& errorMsg);

}  // namespace albumist::shopd
