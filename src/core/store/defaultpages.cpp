/*
 * Builds a new work's starting pages: ProductArgNumber reads one numeric key of the product's
 * parameter text, DefaultPageCount chooses the count, and FillDefaultPages grows the template to
 * it.
 */
#include "store/defaultpages.h"

#include <vector>

#include "foundation/numbertext.h"
#include "foundation/textutils.h"

namespace albumist {

std::optional<int32_t> ProductArgNumber(const std::string& prodArgs, std::string_view key) {
  std::optional<int32_t> number;
  for (const std::string& item : SplitDelimitedText(prodArgs)) {
    const size_t eq = item.find('=');
    if (eq == std::string::npos || std::string_view(item).substr(0, eq) != key) continue;
    number = ParseInt32(item.substr(eq + 1));  // the last one given counts
  }
  return number;
}

int32_t ProductPageCount(const TProductsInfo& catalogue, int32_t productId) {
  for (const auto& product : catalogue.listProduct)
    if (product.prod_id == productId) return product.prodinfo_pagenum;
  return 0;
}

int32_t DefaultPageCount(const std::string& prodArgs, int32_t productPageCount) {
  int32_t count = ProductArgNumber(prodArgs, "dip").value_or(productPageCount);
  // "map" caps only when positive: "dip=12,map=10" gives 10; a negative result ends as 0.
  if (const auto most = ProductArgNumber(prodArgs, "map"); most && *most > 0 && count > *most) count = *most;
  return count > 0 ? count : 0;
}

void FillDefaultPages(TBook& book, int32_t pageCount) {
  const size_t have = book.Pages.size();
  // Pages are never removed: an empty template, or a count the book already reaches, returns it
  // unchanged.
  if (have == 0 || pageCount <= 0 || static_cast<size_t>(pageCount) <= have) return;
  const bool backCoverLast = have >= 3 && book.Pages.back().PageTitle == kBackCoverTitle;
  const size_t body = backCoverLast ? have - 1 : have;
  // The pages repeated: those after the cover, or the only page there is.
  const size_t firstRepeated = body > 1 ? 1 : 0;
  // At least 1, since body is never 0, so the modulo below cannot divide by zero.
  const size_t repeated = body - firstRepeated;

  TMObjectList<BookPage> pages;
  for (size_t i = 0; i < body; ++i) AssignObject(pages.Add(), book.Pages[i]);
  for (size_t added = 0; added < static_cast<size_t>(pageCount) - have; ++added) {
    BookPage& page = pages.Add();
    // Cover, 3 pages and back cover (have 5) grown to 8: the added pages copy pages 1, 2 and 3 and
    // are titled by index 4, 5 and 6; the back cover follows.
    AssignObject(page, book.Pages[firstRepeated + added % repeated]);
    page.PageTitle = "第" + std::to_string(pages.size() - 1) + "页";
  }
  if (backCoverLast) AssignObject(pages.Add(), book.Pages[have - 1]);
  book.Pages = std::move(pages);
  for (size_t i = 0; i < book.Pages.size(); ++i) book.Pages[i].PageNo = static_cast<int32_t>(i);
  book.PageCount = static_cast<int32_t>(book.Pages.size());
}

}  // namespace albumist
