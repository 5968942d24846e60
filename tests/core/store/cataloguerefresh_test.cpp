// The catalogue refresh without the shop: the customer hears once why the catalogue is old or
// missing, a retry runs only after a failure, and the notice goes when a refresh succeeds.
#include <gtest/gtest.h>

#include "store/cataloguerefresh.h"

namespace albumist {
namespace {

TEST(CatalogueRefresh, TellsOnceAndTakesTheNoticeBackWhenTheShopAnswersAgain) {
  CatalogueRefresh refresh;
  EXPECT_FALSE(refresh.WorthRetrying());
  refresh.Started();
  EXPECT_EQ(refresh.Ended(false, true), std::optional<std::string>(kCatalogueOldNotice));
  EXPECT_TRUE(refresh.WorthRetrying());

  refresh.Started();
  EXPECT_FALSE(refresh.WorthRetrying()) << "one refresh at a time";
  EXPECT_EQ(refresh.Ended(false, true), std::nullopt) << "a second failure is not told again";
  EXPECT_TRUE(refresh.WorthRetrying());

  refresh.Started();
  EXPECT_EQ(refresh.Ended(true, true), std::optional<std::string>(""));
  EXPECT_FALSE(refresh.WorthRetrying());
  refresh.Started();
  EXPECT_EQ(refresh.Ended(true, true), std::nullopt);
}

TEST(CatalogueRefresh, SaysWhetherAStoredCatalogueServes) {
  struct Case {
    bool storedProducts;
    const char* notice;
  } cases[] = {{true, kCatalogueOldNotice}, {false, kCatalogueMissingNotice}};
  for (const Case& c : cases) {
    CatalogueRefresh refresh;
    refresh.Started();
    EXPECT_EQ(refresh.Ended(false, c.storedProducts), std::optional<std::string>(c.notice));
  }
  CatalogueRefresh quiet;
  quiet.Started();
  EXPECT_EQ(quiet.Ended(true, false), std::nullopt) << "a refresh that works needs no word";
}

}  // namespace
}  // namespace albumist
