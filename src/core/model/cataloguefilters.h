#pragma once
// What the catalogue page shows of a product type besides its products: the entries of its
// filter rows (themes, sizes, shapes, binding types), the category caption and the cards'
// page-count caption, all from the catalogue in memory and the client's settings.
#include <string>
#include <vector>

#include "foundation/globalinfo.h"
#include "foundation/goodtypes.h"
#include "model/catalogue.h"

namespace albumist {

// One label of a filter row after its "全部": the entry's id (the label's tag) and caption.
struct FilterEntry {
  int id = 0;
  std::string caption;
  bool operator==(const FilterEntry&) const = default;
};

// The themes of the type, in catalogue order.
std::vector<FilterEntry> ThemeEntries(const TProductsInfo& catalogue, int typeId);
// The sizes of the type that the client does not hide, in catalogue order.
std::vector<FilterEntry> SizeEntries(const TProductsInfo& catalogue, const TGlobalInfo& info, int typeId);
// The fixed shapes: landscape, portrait, square.
std::vector<FilterEntry> ShapeEntries();
// The binding types of the type when it is a photo book kind (types 100-199 map to 17).
std::vector<FilterEntry> BindTypeEntries(const TProductsInfo& catalogue, const TGlobalInfo& info, int typeId);

// "当前类别：" with the type's name (the catalogue's product type name, else the product kind's),
// and " > " with the theme's name when the catalogue has that theme.
std::string CategoryCaption(const TProductsInfo& catalogue, const GoodTypeTables& kinds, int typeId, int themeId);
// The cards' page-count caption: spreads for photo books, pages otherwise.
std::string PageCountCaption(const TGlobalInfo& info, int typeId);

}  // namespace albumist
