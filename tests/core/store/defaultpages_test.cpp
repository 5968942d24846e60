// The pages a new work starts with: the product's default page count from its parameter text or
// the catalogue, within its most, made from the template's pages.
#include "store/defaultpages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace albumist {
namespace {

TEST(DefaultPageCount, DipFirstThenTheCataloguesCountWithinMap) {
  struct Case {
    const char* prodArgs;
    int32_t productPageCount;
    int32_t expected;
  } cases[] = {
      {"t=1001,gp=98,p=101,mip=10,dip=10,map=30", 6, 10},
      {"t=1001,gp=98,p=101,mip=10,map=30", 12, 12},  // no dip: the catalogue's count
      {"t=1001,gp=98,p=101,dip=40,map=30", 0, 30},   // never past the most
      {"t=1001,dip=12,map=0", 0, 12},                // a most of 0 says nothing
      {"t=1001,dip=x,map=30", 8, 8},                 // no number: as if not given
      {"t=1001,Dip=14,xdip=15", 9, 9},               // keys are whole and case-sensitive
      {"t=1001,dip=5,dip=7", 0, 7},                  // the last one given counts
      {"t=1001 dip=11", 0, 11},                      // blanks separate too
      {"t=1001,gp=98,p=101", 0, 0},                  // nothing says: the template's own count
      {"t=1001,dip=-3", 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DefaultPageCount(c.prodArgs, c.productPageCount), c.expected) << c.prodArgs << " / " << c.productPageCount;
}

// A template as the shop draws one: its pages told apart by title and background.
std::unique_ptr<TBook> Template(const std::vector<std::string>& titles) {
  auto made = std::make_unique<TBook>();
  TBook& book = *made;
  for (const auto& title : titles) {
    BookPage& page = book.Pages.Add();
    page.PageTitle = title;
    page.BackgroundImage = title + ".jpg";
    page.Photos.Add().Width = 100;
    page.PageNo = static_cast<int32_t>(book.Pages.size() - 1);
  }
  book.PageCount = static_cast<int32_t>(book.Pages.size());
  return made;
}

std::vector<std::string> Layouts(const TBook& book) {
  std::vector<std::string> layouts;
  for (const auto& page : book.Pages) layouts.push_back(page.PageTitle + "<" + page.BackgroundImage);
  return layouts;
}

TEST(FillDefaultPages, TheCoverStaysFirstTheInnerPagesFollowInTurnAndABackCoverStaysLast) {
  struct Case {
    const char* what;
    std::vector<std::string> titles;
    int32_t count;
    std::vector<std::string> expected;  // title < the background of the page it was made from
  } cases[] = {
      {"back cover",
       {"封面", "第1页", "第2页", "封底"},
       7,
       {"封面<封面.jpg", "第1页<第1页.jpg", "第2页<第2页.jpg", "第3页<第1页.jpg", "第4页<第2页.jpg", "第5页<第1页.jpg",
        "封底<封底.jpg"}},
      {"no back cover", {"封面", "A", "B"}, 5, {"封面<封面.jpg", "A<A.jpg", "B<B.jpg", "第3页<A.jpg", "第4页<B.jpg"}},
      {"one page", {"海报"}, 3, {"海报<海报.jpg", "第1页<海报.jpg", "第2页<海报.jpg"}},
      {"fewer than the template", {"封面", "第1页", "第2页", "封底"}, 2,
       {"封面<封面.jpg", "第1页<第1页.jpg", "第2页<第2页.jpg", "封底<封底.jpg"}},
      {"no count", {"封面", "第1页"}, 0, {"封面<封面.jpg", "第1页<第1页.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto made = Template(c.titles);
    TBook& book = *made;
    FillDefaultPages(book, c.count);
    EXPECT_EQ(Layouts(book), c.expected);
    EXPECT_EQ(book.PageCount, static_cast<int32_t>(c.expected.size()));
    for (size_t i = 0; i < book.Pages.size(); ++i) {
      EXPECT_EQ(book.Pages[i].PageNo, static_cast<int32_t>(i));
      EXPECT_EQ(book.Pages[i].Photos.size(), 1u) << "a page keeps its frames";
    }
  }
}

TEST(FillDefaultPages, AnAddedPageIsACopyOfItsOwn) {
  auto made = Template({"封面", "第1页"});
  TBook& book = *made;
  FillDefaultPages(book, 3);
  ASSERT_EQ(book.Pages.size(), 3u);
  book.Pages[2].Photos[0].PhotoSrc = "a.jpg";
  EXPECT_EQ(book.Pages[1].Photos[0].PhotoSrc, "");
}

TEST(ProductPageCount, TheListedProductsCountOrNothing) {
  TProductsInfo catalogue;
  auto& product = catalogue.listProduct.Add();
  product.prod_id = 101;
  product.prodinfo_pagenum = 10;
  EXPECT_EQ(ProductPageCount(catalogue, 101), 10);
  EXPECT_EQ(ProductPageCount(catalogue, 102), 0);
}

}  // namespace
}  // namespace albumist
