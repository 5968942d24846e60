// The object list's iterator is a true random-access iterator, so standard algorithms that rely
// on the category (binary search, distance, reverse walks, it + n) work on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ranges>
#include <vector>

#include "model/workmodel.h"

namespace albumist {

namespace {

using Pages = TMObjectList<BookPage>;

static_assert(std::random_access_iterator<Pages::iterator>);
static_assert(std::random_access_iterator<Pages::const_iterator>);
static_assert(std::ranges::random_access_range<Pages>);
static_assert(std::ranges::random_access_range<const Pages>);
static_assert(std::ranges::sized_range<Pages>);

TEST(ObjectList, RandomAccessAlgorithms) {
  TBook book;
  for (int no : {2, 4, 6, 8, 10}) book.Pages.Add().PageNo = no;
  Pages& pages = book.Pages;
  const Pages& constPages = pages;

  EXPECT_EQ(std::ranges::distance(pages), 5);
  EXPECT_EQ(std::ranges::distance(constPages.begin(), constPages.end()), 5);
  auto it = pages.begin();
  EXPECT_EQ((it + 3)->PageNo, 8);
  EXPECT_EQ((3 + it)->PageNo, 8);
  EXPECT_EQ(it[4].PageNo, 10);
  EXPECT_EQ((pages.end() - 1)->PageNo, 10);
  EXPECT_EQ(pages.end() - it, 5);
  EXPECT_TRUE(it < it + 1 && it + 1 > it && it <= it && it >= it);
  auto back = pages.end();
  back -= 2;
  EXPECT_EQ((--back)->PageNo, 6);

  // Binary search by key over the list, as over any sorted sequence.
  auto found = std::ranges::lower_bound(constPages, 7, {}, &BookPage::PageNo);
  ASSERT_NE(found, constPages.end());
  EXPECT_EQ(found->PageNo, 8);
  EXPECT_EQ(found - constPages.begin(), 3);
  EXPECT_EQ(std::upper_bound(pages.begin(), pages.end(), 4,
                             [](int no, const BookPage& p) { return no < p.PageNo; })
                ->PageNo,
            6);

  std::vector<int> reversed;
  for (const BookPage& page : pages | std::views::reverse) reversed.push_back(page.PageNo);
  EXPECT_EQ(reversed, (std::vector<int>{10, 8, 6, 4, 2}));

  // Entries are changed in place through the iterator.
  std::ranges::for_each(pages | std::views::drop(3), [](BookPage& p) { p.PageNo += 100; });
  EXPECT_EQ(pages[4].PageNo, 110);
  EXPECT_EQ(pages[2].PageNo, 6);
}

}  // namespace

}  // namespace albumist
