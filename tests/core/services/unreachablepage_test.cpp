// The page a shop pane shows when the shop cannot be reached: names and the address from
// outside stay text, and the stored categories are offered in catalogue order only where asked.
#include <gtest/gtest.h>

#include "services/unreachablepage.h"

namespace albumist {
namespace {

// Counts every occurrence of part, restarting the search one byte after each hit, so overlapping
// hits count too: "aa" in "aaaa" is found at 0, 1 and 2, giving 3.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Appends one product type per pair to listPType in the order given, which is the order the
// catalogue-order test checks against.
void AddTypes(TProductsInfo& catalogue, std::vector<std::pair<int, std::string>> types) {
  for (auto& [id, name] : types) {
    auto& type = catalogue.listPType.Add();
    type.pt_id = id;
    type.pt_typename = name;
  }
}

TEST(UnreachablePage, AHostileNameOrAddressStaysTextAndCannotEndTheScript) {
  TProductsInfo catalogue;
  AddTypes(catalogue, {{17, "<img src=x onerror=alert(1)>\"照片书\"&'"}});
  const std::string html = UnreachablePageHtml("http://shop/a?q=\"</script><script>alert(2)//", &catalogue);
  // The page has exactly one script element of its own, so a second opening or closing tag would
  // mean the address broke out of its string.
  EXPECT_EQ(Count(html, "<script>"), 1u);
  EXPECT_EQ(Count(html, "</script>"), 1u);
  EXPECT_EQ(Count(html, "<img"), 0u);
  // Each of the characters < > " & and ' in the name comes out as its HTML entity, so the whole
  // name is shown as text.
  EXPECT_NE(html.find("&lt;img src=x onerror=alert(1)&gt;&quot;照片书&quot;&amp;&#39;"), std::string::npos);
  EXPECT_NE(html.find("<title>无法连接商城</title>"), std::string::npos);
  EXPECT_NE(html.find(">重试</button>"), std::string::npos);
}

TEST(UnreachablePage, OffersTheStoredCategoriesInCatalogueOrderOnlyWhereAsked) {
  TProductsInfo two;
  AddTypes(two, {{18, "台历"}, {17, "照片书"}});
  const TProductsInfo none;
  struct Case {
    const char* name;
    const TProductsInfo* categories;
    bool listed;
  } cases[] = {{"two types", &two, true}, {"empty catalogue", &none, false}, {"pane without categories", nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string html = UnreachablePageHtml("http://shop/left", c.categories);
    EXPECT_EQ(html.find("id=\"categories\"") != std::string::npos, c.listed);
    if (!c.listed) continue;
    const size_t calendar = html.find("data-type=\"18\">台历</a>");
    const size_t book = html.find("data-type=\"17\">照片书</a>");
    ASSERT_NE(calendar, std::string::npos);
    ASSERT_NE(book, std::string::npos);
    // Type 18 is added before 17, so the links follow insertion order, not id order.
    EXPECT_LT(calendar, book);
  }
}

}  // namespace
}  // namespace albumist
