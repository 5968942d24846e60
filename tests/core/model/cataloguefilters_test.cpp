// The catalogue page's filter rows and captions from a small catalogue: only the type's entries,
// in catalogue order, hidden sizes left out, binding types only for photo-book kinds, and the
// catalogue's own type and theme names in the caption.
#include <gtest/gtest.h>

#include "model/cataloguefilters.h"
#include "support/tempdir.h"

namespace albumist {
namespace {

class CatalogueFilters : public ::testing::Test {
 protected:
  void SetUp() override {
    AddTheme(1, 17, "婚纱");
    AddTheme(2, 18, "风景");
    AddTheme(3, 17, "宝宝");
    AddSize(10, 17, "8寸");
    AddSize(11, 17, "10寸");
    AddSize(12, 18, "A4");
    AddSize(13, 17, "12寸");
    AddBind(20, 101, "锁线");
    AddBind(21, 17, "蝴蝶装");
    AddBind(22, 18, "台历圈");
    AddBind(23, 101, "骑马钉");
    auto& type = catalogue.listPType.Add();
    type.pt_id = 17;
    type.pt_typename = "纪念册";
    info.FDeleteSizeIDList = "@11@";
  }
  void AddTheme(int id, int type, const char* name) {
    auto& t = catalogue.listTheme.Add();
    t.ptheme_id = id;
    t.ptheme_ptid = type;
    t.ptheme_themename = name;
  }
  void AddSize(int id, int type, const char* name) {
    auto& s = catalogue.liPicSize.Add();
    s.pp_id = id;
    s.pp_ptid = type;
    s.pp_sizename = name;
  }
  void AddBind(int id, int type, const char* name) {
    auto& b = catalogue.liBindType.Add();
    b.pbt_id = id;
    b.pbt_ptid = type;
    b.pbt_bindtype_name = name;
  }

  test::TempDir dir;
  TProductsInfo catalogue;
  TGlobalInfo info{dir.Path()};
  GoodTypeTables kinds;
};

TEST_F(CatalogueFilters, RowsHoldTheTypesEntriesInCatalogueOrderWithoutHiddenSizes) {
  using Entries = std::vector<FilterEntry>;
  EXPECT_EQ(ThemeEntries(catalogue, 17), (Entries{{1, "婚纱"}, {3, "宝宝"}}));
  EXPECT_EQ(SizeEntries(catalogue, info, 17), (Entries{{10, "8寸"}, {13, "12寸"}}));
  EXPECT_EQ(SizeEntries(catalogue, info, 18), (Entries{{12, "A4"}}));
  EXPECT_TRUE(ThemeEntries(catalogue, 99).empty());
  EXPECT_EQ(ShapeEntries(), (Entries{{1, "横"}, {2, "竖"}, {3, "方"}}));
}

TEST_F(CatalogueFilters, BindingTypesOnlyForTheExactPhotoBookType) {
  using Entries = std::vector<FilterEntry>;
  EXPECT_EQ(BindTypeEntries(catalogue, info, 101), (Entries{{20, "锁线"}, {23, "骑马钉"}}));
  EXPECT_EQ(BindTypeEntries(catalogue, info, 17), (Entries{{21, "蝴蝶装"}}));
  EXPECT_TRUE(BindTypeEntries(catalogue, info, 18).empty()) << "a calendar has no binding row";
}

TEST_F(CatalogueFilters, CaptionsNameTheCataloguesTypeAndThemeOrTheKind) {
  struct Case {
    int type, theme;
    const char* caption;
  } cases[] = {
      {17, 0, "当前类别：纪念册"},          // the catalogue's name wins over the kind's
      {17, 3, "当前类别：纪念册 > 宝宝"},
      {18, 2, "当前类别：2013台历 > 风景"},  // the first kind of that id where the catalogue has none
      {18, 99, "当前类别：2013台历"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CategoryCaption(catalogue, kinds, c.type, c.theme), c.caption) << c.type << "/" << c.theme;
  EXPECT_EQ(PageCountCaption(info, 17), "跨页数：");
  EXPECT_EQ(PageCountCaption(info, 150), "跨页数：");
  EXPECT_EQ(PageCountCaption(info, 18), "页数:");
}

}  // namespace
}  // namespace albumist
