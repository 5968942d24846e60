#pragma once
// The product dataset of the catalogue page: one row a catalogue product with the fields the
// page shows and filters on, kept ordered by sort order (ties in the order added), and a row
// filter built from the page's choices as values, never as text.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/globalinfo.h"
#include "foundation/log.h"
#include "imaging/imageheader.h"
#include "model/catalogue.h"

namespace albumist {

inline constexpr const char* kLoadingProductsPrompt = "加载产品信息中...";
inline constexpr const char* kFallbackThumbName = "160_160.jpg";

// A row holds the product's fields, its texts cut to their sizes in the legacy code page
// (prodinfo_name, pt_typename and PicSizeName 30 bytes, prodinfo_thumb and strParm 100) and
// prod_sortno left empty, as the dataset never fills it.
struct ProductRow : ProductFields {
  // The thumbnail as a bitmap, shared by the rows showing the same file; null when none.
  std::shared_ptr<const std::string> pic;
  std::string PicSizeName;

  // The name folded to lower case for the search; not a field of the dataset.
  std::string foldedName;
};

// The catalogue page's choices. Zero (or an empty search) leaves a choice out.
struct GoodsFilter {
  int typeId = 0;
  int themeId = 0;
  int shapeFlag = 0;  // 0 all, 1 landscape, 2 portrait, 3 square
  int sizeId = 0;
  int bindId = 0;
  int customTypeId = 0;
  std::string search;  // a part of the product name, letter case ignored
};

// The choices a category link asks for: its type id, every other choice open. A link that is
// no number asks for the calendars.
GoodsFilter CategoryFilter(const std::string& link);

// The filter as a predicate: the type as given decides the type clause, the type folded into
// its kind (NormalizeTypeId) decides whether the album's shape and binding clauses apply.
class GoodsPredicate {
 public:
  explicit GoodsPredicate(const GoodsFilter& filter);
  bool operator()(const ProductRow& row) const;

 private:
  GoodsFilter filter;
  bool albumClauses;
  std::string foldedSearch;
};

struct FillProgress {
  std::function<void(int max, int position, const std::string& prompt)> setProgress;
  // Lets the user interface run between products.
  std::function<void()> processEvents;
  std::function<void()> close;
};

struct FillSource {
  const TGlobalInfo& info;  // hidden sizes, catalogue folder, legacy code page
  DayLog log;
  ImageLimits limits;
};

class ProductDataset {
 public:
  // Drops every row and switches the filter off.
  void Clear();
  // Adds one row in sort order (after the rows of equal sort order); switches the filter off.
  void Append(ProductRow row);
  // Clears the dataset and appends a row per catalogue product whose size is not hidden,
  // with its thumbnail from the catalogue folder (or the fallback thumbnail there).
  void Fill(const FillSource& source, const TProductsInfo& catalogue, const FillProgress& progress);

  void FilterGoods(const GoodsFilter& filter);
  void SetFiltered(bool on);
  bool Filtered() const { return filtered; }

  // The rows the dataset shows (all rows while the filter is off), in dataset order.
  size_t RecordCount() const { return filtered ? visible.size() : order.size(); }
  const ProductRow& Record(size_t index) const { return rows[filtered ? visible[index] : order[index]]; }
  size_t TotalCount() const { return rows.size(); }

 private:
  std::vector<ProductRow> rows;   // as added
  std::vector<uint32_t> order;    // row indices by sort order
  std::vector<uint32_t> visible;  // row indices passing the filter, by sort order
  bool filtered = false;
  std::unique_ptr<GoodsPredicate> predicate;
};

}  // namespace albumist
