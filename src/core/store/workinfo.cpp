/*
 * Builds and fills the work object. The constructor derives the work folder from the id,
 * CurrentWork owns the single current work and swaps it, and GrenProdsInfo copies a catalogue
 * product into the product description, joining it by id to its theme, size and binding type.
 */
#include "store/workinfo.h"

#include "foundation/textutils.h"

namespace albumist {

// Assigning `work` frees the previous work. The returned reference stays valid until the next
// Replace or Clear.
TWorkInfo& CurrentWork::Replace(std::unique_ptr<TWorkInfo> next) {
  work = std::move(next);
  return *work;
}

TWorkInfo::TWorkInfo(const TGlobalInfo& info, WorkId id) : workid(std::move(id)), userWorkRoot(workid.Folder(info)) {}

namespace {

// Scans the list in order and returns a pointer to the first matching entry, or null when none
// matches. The pointer is valid only while the catalogue list is unchanged.
template <class Entry, class Pred>
const Entry* FirstOf(const TMObjectList<Entry>& list, Pred pred) {
  for (const Entry& entry : list)
    if (pred(entry)) return &entry;
  return nullptr;
}

}  // namespace

void TWorkInfo::GrenProdsInfo(const TProductsInfo& catalogue, const std::string& manuInfo, int productId,
                              int templateId) {
  const ProductModel* product = FirstOf(catalogue.listProduct, [&](const ProductModel& p) { return p.prod_id == productId; });
  // The ids and the manufacturer text are stored before the lookup. An unknown product id
  // therefore still sets them, while every other field keeps whatever it held.
  productinfo.prod_id = productId;
  productinfo.ManuInfo = manuInfo;
  productinfo.templateid = templateId;
  if (!product) return;
  const ThemeModel* theme =
      FirstOf(catalogue.listTheme, [&](const ThemeModel& t) { return t.ptheme_id == product->ptheme_id; });
  const PicSizeModel* size =
      FirstOf(catalogue.liPicSize, [&](const PicSizeModel& s) { return s.pp_id == product->prod_sizeid; });
  const p_bindtype* binding =
      FirstOf(catalogue.liBindType, [&](const p_bindtype& b) { return b.pbt_id == product->prod_bindtype_id; });
  productinfo.prodinfo_ptid = product->prodinfo_ptid;
  productinfo.prodinfo_name = product->prodinfo_name;
  productinfo.pt_typename = product->pt_typename;
  productinfo.prod_sizeid = product->prod_sizeid;
  productinfo.ptheme_id = product->ptheme_id;
  if (size) productinfo.pp_sizename = size->pp_sizename;
  // The binding id is copied from the matched binding row, not from the product. When no binding
  // matches, prod_bindtype_id keeps its old value even though the product names one.
  if (binding) {
    productinfo.prod_bindtype_id = binding->pbt_id;
    productinfo.pbt_bindtype_name = binding->pbt_bindtype_name;
  }
  if (theme) productinfo.ptheme_themename = theme->ptheme_themename;
  saveBookName = product->prodinfo_name;
}

}  // namespace albumist
