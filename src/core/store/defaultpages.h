#pragma once
// The pages a new work starts with: as many as its product gives by default ("dip=" of the
// product's parameter text, else the catalogue's page count), made from the template's pages, so
// that the work the designer shows, the stored work and the photo-slot question count the same.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/catalogue.h"
#include "model/workmodel.h"

namespace albumist {

// The title of a photo book's last page that stays last when pages are added.
inline constexpr const char* kBackCoverTitle = "封底";

// The whole number `key` has in a product's parameter text ("t=1001,gp=98,dip=10"): items in
// the client's delimited-list form, keys case-sensitive, the last one given counts; nullopt when
// the key is absent or its value no whole number.
std::optional<int32_t> ProductArgNumber(const std::string& prodArgs, std::string_view key);

// The catalogue's page count of a product; 0 when the catalogue does not list it.
int32_t ProductPageCount(const TProductsInfo& catalogue, int32_t productId);

// The pages of a new work of the product: "dip=", else `productPageCount`, at most "map=" when
// the text gives one; 0 when neither says (the template stays as it is).
int32_t DefaultPageCount(const std::string& prodArgs, int32_t productPageCount);

// Grows a template to `pageCount` pages, never shrinks it: the cover stays first and the pages
// after it are repeated in turn (a last page titled kBackCoverTitle stays last and is not
// repeated). Added pages are titled "第n页" by their place; PageNo and PageCount follow.
void FillDefaultPages(TBook& book, int32_t pageCount);

}  // namespace albumist
