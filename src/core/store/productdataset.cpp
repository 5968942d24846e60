/*
 * Builds the catalogue page's product rows and filters them. Fill clears the dataset, then turns
 * each product whose size is not hidden into a row: its texts are cut to legacy byte sizes and its
 * thumbnail bitmap comes from a per-fill cache, so rows showing one file share it. Append keeps
 * `order` sorted by sort order, with ties in the order added. FilterGoods stores a predicate, and
 * SetFiltered rebuilds `visible` by walking `order`, so filtered rows keep sort order. Clear and
 * Append switch filtering off, so a filter must be applied again after Fill.
 */
#include "store/productdataset.h"

#include <algorithm>
#include <unordered_map>

#include "foundation/fileutils.h"
#include "foundation/goodtypes.h"
#include "foundation/legacytext.h"
#include "foundation/numbertext.h"
#include "foundation/safenames.h"
#include "foundation/textutils.h"
#include "store/bitmapimage.h"

namespace albumist {
namespace {

constexpr int kAlbumTypeId = 17;  // GoodTypeIds of tgAlbum
// Text sizes of the dataset's fields, in bytes of the legacy code page.
constexpr size_t kShortText = 30;
constexpr size_t kLongText = 100;

// Thumbnails of one fill by file: a file shown by many products is decoded once.
class ThumbCache {
 public:
  explicit ThumbCache(const FillSource& source) : source(source) {}

  // Only the file-name part of the address is used, looked up in the catalogue folder. An unsafe
  // name or a failed load falls back to the fallback thumbnail, which may itself be null.
  std::shared_ptr<const std::string> ForThumb(const std::string& thumbUrl) {
    const std::string name = UrlFileName(thumbUrl);
    if (IsSafeFileName(name)) {
      auto loaded = Load(source.info.FProdutsInfoPath + name);
      if (loaded) return loaded;
    }
    return Fallback();
  }

 private:
  // Failures are cached as null entries too. For example, 50 products naming one missing file cost
  // one attempt; each then falls back to the equally cached fallback.
  std::shared_ptr<const std::string> Load(const std::string& path) {
    auto found = cache.find(path);
    if (found != cache.end()) return found->second;
    std::shared_ptr<const std::string> bitmap;
    std::string bmp, errorMsg;
    BitmapOptions options;
    options.limits = source.limits;
    if (FileExists(path) && ImageFileToBitmap(source.log, path, options, bmp, errorMsg))
      bitmap = std::make_shared<const std::string>(std::move(bmp));
    cache.emplace(path, bitmap);
    return bitmap;
  }

  std::shared_ptr<const std::string> Fallback() { return Load(source.info.FProdutsInfoPath + kFallbackThumbName); }

  // Held by reference, so the cache must not outlive the FillSource; Fill keeps it local.
  const FillSource& source;
  std::unordered_map<std::string, std::shared_ptr<const std::string>> cache;
};

}  // namespace

GoodsFilter CategoryFilter(const std::string& link) {
  GoodsFilter filter;
  // A link such as "abc" or "" yields the calendar type id.
  filter.typeId = ParseInt32(link).value_or(GoodTypeId(tg2012Calendar));
  return filter;
}

GoodsPredicate::GoodsPredicate(const GoodsFilter& filter)
    : filter(filter), albumClauses(NormalizeTypeId(filter.typeId) == kAlbumTypeId),
      foldedSearch(ToLowerAscii(filter.search)) {}

bool GoodsPredicate::operator()(const ProductRow& row) const {
  if (row.prodinfo_ptid != filter.typeId) return false;
  if (filter.themeId != 0 && row.ptheme_id != filter.themeId) return false;
  if (albumClauses) {
    // With flag 1, psWH must be above 0; with 2, below -0.8; with 3, between -0.8 and 0 inclusive.
    // For example, psWH -0.5 passes only flag 3. Any other flag applies no shape clause.
    switch (filter.shapeFlag) {
      case 1:
        if (!(row.psWH > 0)) return false;
        break;
      case 2:
        if (!(row.psWH < -0.8)) return false;
        break;
      case 3:
        if (!(row.psWH <= 0 && row.psWH >= -0.8)) return false;
        break;
      default:
        break;
    }
    if (filter.bindId != 0 && row.prod_bindtype_id != filter.bindId) return false;
  }
  if (filter.sizeId != 0 && row.prod_sizeid != filter.sizeId) return false;
  if (filter.customTypeId != 0 && row.prodinfo_pctid != filter.customTypeId) return false;
  // This is a substring test on the ASCII-lowercased name, so "Book" matches "photobook".
  if (!foldedSearch.empty() && row.foldedName.find(foldedSearch) == std::string::npos) return false;
  return true;
}

void ProductDataset::Clear() {
  rows.clear();
  order.clear();
  visible.clear();
  filtered = false;
}

void ProductDataset::Append(ProductRow row) {
  // The index is taken before push_back, so it is the new row's position.
  const uint32_t index = static_cast<uint32_t>(rows.size());
  const int32_t sortOrder = row.prod_sortorder;
  row.foldedName = ToLowerAscii(row.prodinfo_name);
  rows.push_back(std::move(row));
  // The new row is pushed before the search because the comparator reads rows. upper_bound places
  // it after equal sort orders: with [5,7,7,9], a new 7 goes at position 3.
  auto at = std::upper_bound(order.begin(), order.end(), sortOrder,
                             [this](int32_t value, uint32_t i) { return value < rows[i].prod_sortorder; });
  order.insert(at, index);
  filtered = false;
}

void ProductDataset::Fill(const FillSource& source, const TProductsInfo& catalogue, const FillProgress& progress) {
  const int total = static_cast<int>(catalogue.listProduct.size());
  if (progress.setProgress) progress.setProgress(total, 1, kLoadingProductsPrompt);
  Clear();
  rows.reserve(catalogue.listProduct.size());
  order.reserve(catalogue.listProduct.size());

  std::unordered_map<int32_t, std::string> sizeNames;
  // emplace keeps the first name given for a duplicated pp_id.
  for (const PicSizeModel& size : catalogue.liPicSize) sizeNames.emplace(size.pp_id, size.pp_sizename);
  ThumbCache thumbs(source);
  const std::string& codePage = source.info.FLegacyCodePage;
  int position = 1;
  for (const ProductModel& product : catalogue.listProduct) {
    if (!source.info.IsSizeHidden(product.prod_sizeid)) {
      ProductRow row;
      // The base fields are copied by slicing assignment, and the cut texts then overwrite them.
      static_cast<ProductFields&>(row) = product;
      row.prodinfo_name = CutToLegacyBytes(product.prodinfo_name, kShortText, codePage);
      row.prodinfo_thumb = CutToLegacyBytes(product.prodinfo_thumb, kLongText, codePage);
      row.pt_typename = CutToLegacyBytes(product.pt_typename, kShortText, codePage);
      row.strParm = CutToLegacyBytes(product.strParm, kLongText, codePage);
      row.prod_sortno.clear();
      // The full address names the file; the cut field is only what the dataset shows.
      row.pic = thumbs.ForThumb(product.prodinfo_thumb);
      auto name = sizeNames.find(product.prod_sizeid);
      if (name != sizeNames.end()) row.PicSizeName = CutToLegacyBytes(name->second, kShortText, codePage);
      Append(std::move(row));
      if (progress.setProgress) progress.setProgress(total, ++position, kLoadingProductsPrompt);
    }
    // This runs for every product, hidden ones included.
    if (progress.processEvents) progress.processEvents();
  }
}

void ProductDataset::FilterGoods(const GoodsFilter& filter) {
  predicate = std::make_unique<GoodsPredicate>(filter);
  SetFiltered(true);
}

void ProductDataset::SetFiltered(bool on) {
  // Filtering stays off until a predicate exists, so SetFiltered(true) before any FilterGoods
  // shows all rows.
  filtered = on && predicate;
  visible.clear();
  if (!filtered) return;
  for (uint32_t index : order)
    if ((*predicate)(rows[index])) visible.push_back(index);
}

}  // namespace albumist
