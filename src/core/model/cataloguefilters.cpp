/*
 * Builds the catalogue page's filter entries and captions by scanning the catalogue's lists and
 * keeping the items of the given type id. Entries keep catalogue order, and duplicates in the
 * catalogue stay duplicated.
 */
#include "model/cataloguefilters.h"

namespace albumist {
namespace {

// The product-kind name of a type id as the client's tables know it; empty when none has it.
std::string KindNameOf(const GoodTypeTables& kinds, int typeId) {
  // Checks every kind in enum order and returns the name of the first kind whose GoodTypeId equals
  // typeId.
  for (int kind = 0; kind < kGoodTypeCount; ++kind)
    if (GoodTypeId(TGoodType(kind)) == typeId) return kinds.Name(TGoodType(kind));
  return {};
}

}  // namespace

std::vector<FilterEntry> ThemeEntries(const TProductsInfo& catalogue, int typeId) {
  std::vector<FilterEntry> entries;
  for (const auto& theme : catalogue.listTheme)
    if (theme.ptheme_ptid == typeId) entries.push_back({theme.ptheme_id, theme.ptheme_themename});
  return entries;
}

std::vector<FilterEntry> SizeEntries(const TProductsInfo& catalogue, const TGlobalInfo& info, int typeId) {
  std::vector<FilterEntry> entries;
  for (const auto& size : catalogue.liPicSize)
    if (size.pp_ptid == typeId && !info.IsSizeHidden(size.pp_id)) entries.push_back({size.pp_id, size.pp_sizename});
  return entries;
}

std::vector<FilterEntry> ShapeEntries() { return {{1, "横"}, {2, "竖"}, {3, "方"}}; }

std::vector<FilterEntry> BindTypeEntries(const TProductsInfo& catalogue, const TGlobalInfo& info, int typeId) {
  std::vector<FilterEntry> entries;
  for (const auto& bind : catalogue.liBindType)
    if (info.GetMapTypeID(bind.pbt_ptid) == GoodTypeId(tgAlbum) && bind.pbt_ptid == typeId)
      entries.push_back({bind.pbt_id, bind.pbt_bindtype_name});
  return entries;
}

std::string CategoryCaption(const TProductsInfo& catalogue, const GoodTypeTables& kinds, int typeId, int themeId) {
  std::string name = KindNameOf(kinds, typeId);
  // The catalogue's own type name overrides the kind name, and the first match wins. For example,
  // type name X with theme Y gives "当前类别：X > Y". With neither found, only the prefix remains.
  for (const auto& type : catalogue.listPType)
    if (type.pt_id == typeId) {
      name = type.pt_typename;
      break;
    }
  for (const auto& theme : catalogue.listTheme)
    if (theme.ptheme_id == themeId) {
      name += " > " + theme.ptheme_themename;
      break;
    }
  return "当前类别：" + name;
}

std::string PageCountCaption(const TGlobalInfo& info, int typeId) {
  return info.GetMapTypeID(typeId) == GoodTypeId(tgAlbum) ? "跨页数：" : "页数:";
}

}  // namespace albumist
