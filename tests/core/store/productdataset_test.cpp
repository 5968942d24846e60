// The product dataset: filled from a catalogue with thumbnails in a real catalogue folder,
// ordered, and filtered by the catalogue page's choices.
#include <gtest/gtest.h>

#include <tuple>

#include "foundation/appcontext.h"
#include "foundation/codepage.h"
#include "foundation/fileutils.h"
#include "foundation/legacytext.h"
#include "storefixtures.h"
#include "store/bitmapimage.h"
#include "store/maindata.h"
#include "support/tempdir.h"

namespace albumist::test {
namespace {

class Dataset : public ::testing::Test {
 protected:
  // Members are built in declaration order: the temporary folder exists before the context reads
  // its path, and the context exists before the dataset takes its config, log and ports.
  Dataset() : app(dir.Path()), data(app.config, app.log, app.ports) {}

  // Thumbnails are looked up by file name in the catalogue folder.
  std::string Thumb(const std::string& name) { return app.config.FProdutsInfoPath + name; }

  // Collects only the rows the current filter lets through. TotalCount, by contrast, counts every
  // row.
  std::vector<int> VisibleIds() const {
    std::vector<int> ids;
    for (size_t i = 0; i < data.cdsProdsInfo.RecordCount(); ++i) ids.push_back(data.cdsProdsInfo.Record(i).prod_id);
    return ids;
  }

  TempDir dir;
  AppContext app;
  TMainData data;
  std::shared_ptr<TProductsInfo> catalogue = std::make_shared<TProductsInfo>();
};

TEST_F(Dataset, FillOrdersBySortOrderHidesSizesAndFindsThumbnails) {
  EnsureFolder(app.config.FProdutsInfoPath);
  WriteJpeg(Thumb("own.jpg"), 100, 80);
  WriteJpeg(Thumb(kFallbackThumbName), 16, 12);
  WritePng(Thumb("png-named.jpg"), 30, 30);
  PicSizeModel& size = catalogue->liPicSize.Add();
  size.pp_id = 5;
  size.pp_sizename = "8寸";
  // Product 1 gets size 5 below, so its row must show this entry's name.
  catalogue->liPicSize.Add().pp_id = 5;  // a later duplicate is never looked at

  // The query part is ignored, so own.jpg is found on disk.
  AddProduct(*catalogue, 1, 17, 3, "c").prodinfo_thumb = "http://shop/thumbs/own.jpg?v=2";
  AddProduct(*catalogue, 2, 17, 1, "a").prodinfo_thumb = "http://shop/thumbs/missing.jpg";
  AddProduct(*catalogue, 3, 17, 3, "d").prodinfo_thumb = "http://shop/thumbs/png-named.jpg";
  // A URL ending in ".." gives no file name at all.
  AddProduct(*catalogue, 4, 17, 2, "b").prodinfo_thumb = "http://shop/thumbs/..";
  // Size 12 appears in the deleted-size list below, which is delimited by "@". So this row is
  // taken in but never shown, even though its sort order of 0 would put it first.
  AddProduct(*catalogue, 5, 17, 0, "hidden").prod_sizeid = 12;
  AddProduct(*catalogue, 6, 18, 3, "other type");
  catalogue->listProduct[0].prod_sizeid = 5;
  catalogue->listProduct[1].prod_sizeid = 99;
  app.config.FDeleteSizeIDList = "@12@34@";

  std::vector<std::tuple<int, int, std::string>> progress;
  int closed = 0;
  FillProgress port;
  port.setProgress = [&](int max, int position, const std::string& prompt) {
    progress.emplace_back(max, position, prompt);
  };
  port.close = [&] { ++closed; };
  data.ApppendGoodsInfo(catalogue, 17, port);

  EXPECT_TRUE(data.DatasetCurrent());
  EXPECT_FALSE(data.Filling());
  // Five rows of type 17, the hidden one included. The type 18 product is not taken in.
  EXPECT_EQ(data.cdsProdsInfo.TotalCount(), 5u);
  // Sort order ascending; equal sort orders (1 and 3) keep the catalogue's order.
  EXPECT_EQ(VisibleIds(), (std::vector<int>{2, 4, 1, 3}));
  const auto sizeOf = [&](int index) {
    images::PixelSize s;
    const ProductRow& row = data.cdsProdsInfo.Record(index);
    // Gives a zero size when a row has no picture or its size cannot be read.
    return row.pic && BitmapSize(*row.pic, s) ? s : images::PixelSize{};
  };
  EXPECT_EQ(sizeOf(2), (images::PixelSize{100, 80}));  // its own thumbnail, unchanged in size
  EXPECT_EQ(sizeOf(0), (images::PixelSize{16, 12}));   // missing file: the fallback
  EXPECT_EQ(sizeOf(3), (images::PixelSize{16, 12}));   // not a JPEG: the fallback
  EXPECT_EQ(sizeOf(1), (images::PixelSize{16, 12}));   // no file name at all: the fallback
  EXPECT_EQ(data.cdsProdsInfo.Record(2).PicSizeName, "8寸");
  EXPECT_EQ(data.cdsProdsInfo.Record(0).PicSizeName, "");  // size 99 is not in the catalogue

  ASSERT_FALSE(progress.empty());
  // The maximum is 6, the size of the whole catalogue, the type 18 product included, and counting
  // starts at 1.
  EXPECT_EQ(progress.front(), std::make_tuple(6, 1, std::string("加载产品信息中...")));
  EXPECT_EQ(std::get<1>(progress.back()), 6);  // one step per row taken in
  EXPECT_EQ(closed, 1);

  // Current: a second call does nothing until the catalogue is replaced.
  catalogue->listProduct.Clear();
  // The dataset is still current, so even an emptied catalogue changes nothing.
  data.ApppendGoodsInfo(catalogue, 17, port);
  EXPECT_EQ(data.cdsProdsInfo.TotalCount(), 5u);
}

TEST_F(Dataset, NoFallbackLeavesThePictureEmptyAndACallDuringTheFillReturnsAtOnce) {
  AddProduct(*catalogue, 1, 17, 0, "a").prodinfo_thumb = "http://shop/a.jpg";
  AddProduct(*catalogue, 2, 17, 0, "b");
  int nested = 0;
  FillProgress port;
  port.processEvents = [&] {
    ++nested;
    // A nested call for another type must return at once without touching the fill in progress.
    data.ApppendGoodsInfo(catalogue, 18);  // the user clicks another kind meanwhile
    EXPECT_TRUE(data.Filling());
  };
  data.ApppendGoodsInfo(catalogue, 17, port);
  // One event-loop spin per row taken in: two rows, two spins.
  EXPECT_EQ(nested, 2);
  EXPECT_EQ(VisibleIds(), (std::vector<int>{1, 2}));
  // No fallback thumbnail was written to disk, so the row has no picture at all.
  EXPECT_FALSE(data.cdsProdsInfo.Record(0).pic);
}

// The catalogue page's fill: its preparation (the product pictures) spins the event loop, where
// the customer may pick another category and the main window may put a new catalogue in place.
TEST_F(Dataset, ACategoryFillIsOneGuardedStepAndACatalogueReplacedMeanwhileIsShownAfterwards) {
  AddProduct(*catalogue, 1, 17, 0, "a");
  AddProduct(*catalogue, 2, 18, 0, "b");
  using Outcome = TMainData::FillOutcome;

  std::vector<Outcome> nested;
  // The preparation step calls a second fill. It is refused as Busy, and the outer fill still
  // completes.
  EXPECT_EQ(data.FillForCategory(catalogue, 17, [&] { nested.push_back(data.FillForCategory(catalogue, 18, {}, {})); }, {}),
            Outcome::Filled);
  EXPECT_EQ(nested, (std::vector<Outcome>{Outcome::Busy})) << "a second category waits for the first";
  EXPECT_TRUE(data.DatasetCurrent());
  EXPECT_EQ(VisibleIds(), (std::vector<int>{1}));
  // While the dataset is current, the preparation step is not run again, even for another
  // category.
  EXPECT_EQ(data.FillForCategory(catalogue, 18, [] { ADD_FAILURE() << "current: nothing to prepare"; }, {}),
            Outcome::Filled);

  // Replaced while the pictures download: the rows are not read from the old catalogue.
  data.CatalogueReplaced();
  // A replacement during preparation makes the fill give up with Replaced. It does not read rows
  // from the catalogue it started with.
  EXPECT_EQ(data.FillForCategory(catalogue, 17, [&] { data.CatalogueReplaced(); }, {}), Outcome::Replaced);
  EXPECT_FALSE(data.DatasetCurrent());
  EXPECT_FALSE(data.Filling());

  // Replaced while the rows are read: they are not taken as current.
  FillProgress port;
  port.processEvents = [&] { data.CatalogueReplaced(); };
  // A replacement during row reading also gives Replaced. The rows it read are not marked as
  // current.
  EXPECT_EQ(data.FillForCategory(catalogue, 17, {}, port), Outcome::Replaced);
  EXPECT_FALSE(data.DatasetCurrent());

  // The next fill, undisturbed, makes the dataset current again.
  EXPECT_EQ(data.FillForCategory(catalogue, 17, {}, {}), Outcome::Filled);
  EXPECT_TRUE(data.DatasetCurrent());
}

TEST_F(Dataset, TextFieldsAreCutInLegacyBytesAtACharacterBoundary) {
  const std::string chinese = "照片书精装礼盒版大号横款相册定制纪念册二十个字";  // 23 characters, 46 GBK bytes
  ProductModel& p = AddProduct(*catalogue, 1, 17, 0, chinese);
  p.pt_typename = std::string(29, 'x') + "书";  // 31 bytes: the last character does not fit whole
  p.strParm = std::string(120, 'p');
  data.ApppendGoodsInfo(catalogue, 17);
  const ProductRow& row = data.cdsProdsInfo.Record(0);
  // The name is cut to 30 legacy bytes, which is 15 characters. In UTF-8 each of these characters
  // takes 3 bytes, hence 15 * 3.
  EXPECT_EQ(row.prodinfo_name, chinese.substr(0, 15 * 3));
  EXPECT_EQ(ToLegacyCodePage(row.prodinfo_name, app.config.FLegacyCodePage).size(), 30u);
  // 29 bytes plus a 2-byte character make 31. The character is dropped whole instead of being
  // split.
  EXPECT_EQ(row.pt_typename, std::string(29, 'x'));
  EXPECT_EQ(row.strParm, std::string(100, 'p'));

  // Characters the code page lacks count as the one byte they become.
  EXPECT_EQ(CutToLegacyBytes("ab\xF0\x9F\x98\x80" "cd", 3, "GBK"), "ab\xF0\x9F\x98\x80");
  EXPECT_EQ(CutToLegacyBytes("", 3, "GBK"), "");
}

TEST_F(Dataset, ARowShowsItsProductsValuesButNeverItsSortNumber) {
  ProductModel& p = AddProduct(*catalogue, 41, 17, 9, "相册");
  p.prodinfo_pctid = 3;
  p.prodinfo_thumb = "http://shop/t.jpg";
  p.prod_market_price = 199.5;
  p.prod_price = 99.25;
  p.pt_typename = "照片书";
  p.prod_bindtype_id = 4;
  p.ppt_ptheme_id = 5;
  p.prodinfo_pagenum = 20;
  p.prodinfo_maxpagenum = 60;
  p.prod_page_price = 1.5;
  p.ptheme_id = 6;
  p.psWH = -0.75;
  p.strParm = "mip=20,map=60";
  p.prod_sizeid = 7;
  p.prodinfo_minphotos = 10;
  p.prodinfo_maxphotos = 80;
  p.prod_sortno = "P0041";
  data.ApppendGoodsInfo(catalogue, 17);

  const ProductRow& row = data.cdsProdsInfo.Record(0);
  EXPECT_EQ(std::tie(row.prod_id, row.prod_sortorder, row.prodinfo_ptid, row.prodinfo_pctid, row.prod_bindtype_id,
                     row.ppt_ptheme_id, row.prodinfo_pagenum, row.prodinfo_maxpagenum, row.ptheme_id, row.prod_sizeid,
                     row.prodinfo_minphotos, row.prodinfo_maxphotos),
            std::make_tuple(41, 9, 17, 3, 4, 5, 20, 60, 6, 7, 10, 80));
  EXPECT_EQ(std::tie(row.prod_market_price, row.prod_price, row.prod_page_price, row.psWH),
            std::make_tuple(199.5, 99.25, 1.5, -0.75));
  EXPECT_EQ(std::tie(row.prodinfo_name, row.prodinfo_thumb, row.pt_typename, row.strParm),
            std::make_tuple("相册", "http://shop/t.jpg", "照片书", "mip=20,map=60"));
  // The sort order is copied, but the sort number is left empty.
  EXPECT_EQ(row.prod_sortno, "");
}

class Filters : public Dataset {
 protected:
  void SetUp() override {
    struct P {
      int id, type;
      double psWH;
      int bind, size, category, theme;
      const char* name;
    };
    const P products[] = {
        {1, 17, 0.5, 1, 5, 7, 3, "Album landscape"},  {2, 17, 0, 2, 5, 7, 3, "Square album"},
        {3, 17, -0.8, 1, 6, 8, 4, "Tom's album"},     {4, 17, -0.81, 2, 6, 0, 4, "Portrait 100% cotton"},
        {5, 150, 0.2, 1, 5, 7, 3, "Type 150 wide"},   {6, 150, -0.9, 2, 5, 7, 3, "Type 150 tall"},
        {7, 18, 0.5, 1, 5, 7, 3, "Calendar wide"},    {8, 18, -0.9, 2, 5, 7, 3, "Calendar tall"},
        {9, 17, -0.5, 1, 5, 7, 3, "照片书 album"},
    };
    for (const P& p : products) {
      // The sort order equals the id, so visible rows appear in id order.
      ProductModel& m = AddProduct(*catalogue, p.id, p.type, p.id, p.name);
      m.psWH = p.psWH;
      m.prod_bindtype_id = p.bind;
      m.prod_sizeid = p.size;
      m.prodinfo_pctid = p.category;
      m.ptheme_id = p.theme;
    }
    data.ApppendGoodsInfo(catalogue, 17);
  }
};

// A category link opens every choice but its type; a link that is no number shows calendars.
TEST_F(Filters, ACategoryLinkAsksForItsTypeOnly) {
  struct Case {
    const char* link;
    int typeId;
  };
  // Only a whole number is taken as the type. "17x", letters and the empty string all fall back to
  // 18.
  for (const Case& c : {Case{"17", 17}, Case{"205", 205}, Case{"abc", 18}, Case{"", 18}, Case{"17x", 18}}) {
    const GoodsFilter filter = CategoryFilter(c.link);
    EXPECT_EQ(filter.typeId, c.typeId) << c.link;
    EXPECT_EQ(std::tie(filter.themeId, filter.shapeFlag, filter.sizeId, filter.bindId, filter.customTypeId),
              std::make_tuple(0, 0, 0, 0, 0))
        << c.link;
    EXPECT_EQ(filter.search, "");
  }
  data.FilterGoods(CategoryFilter("abc"));
  EXPECT_EQ(VisibleIds(), (std::vector<int>{7, 8})) << "the calendars";
}

TEST_F(Filters, EachChoiceNarrowsAsTheCataloguePageExpects) {
  // Right after the fill for type 17, only the album products show.
  EXPECT_EQ(VisibleIds(), (std::vector<int>{1, 2, 3, 4, 9}));
  struct Case {
    const char* name;
    GoodsFilter filter;
    std::vector<int> ids;
  };
  auto f = [](int type, int shape, int bind = 0) {
    GoodsFilter g;
    g.typeId = type;
    g.shapeFlag = shape;
    g.bindId = bind;
    return g;
  };
  auto with = [](GoodsFilter g, auto change) {
    change(g);
    return g;
  };
  // The boundaries in psWH: 0 counts as square, -0.8 is still square, and -0.81 is already
  // portrait.
  const Case cases[] = {
      {"landscape: above 0", f(17, 1), {1}},
      {"portrait: below -0.8", f(17, 2), {4}},
      {"square: 0 down to -0.8 inclusive", f(17, 3), {2, 3, 9}},
      {"binding", f(17, 0, 2), {2, 4}},
      {"type 150 keeps 150 in the type clause, the album's shape applies", f(150, 1), {5}},
      {"type 150 with binding", f(150, 0, 2), {6}},
      {"no shape or binding clauses outside the album kind", f(18, 2, 1), {7, 8}},
      {"theme", with(f(17, 0), [](GoodsFilter& g) { g.themeId = 4; }), {3, 4}},
      {"size", with(f(17, 0), [](GoodsFilter& g) { g.sizeId = 6; }), {3, 4}},
      {"category", with(f(17, 0), [](GoodsFilter& g) { g.customTypeId = 8; }), {3}},
      {"search ignores letter case", with(f(17, 0), [](GoodsFilter& g) { g.search = "ALBUM"; }), {1, 2, 3, 9}},
      {"a quote is a character", with(f(17, 0), [](GoodsFilter& g) { g.search = "Tom's"; }), {3}},
      {"a percent sign is a character", with(f(17, 0), [](GoodsFilter& g) { g.search = "100%"; }), {4}},
      {"an underscore is a character", with(f(17, 0), [](GoodsFilter& g) { g.search = "m_a"; }), {}},
      {"search in Chinese", with(f(17, 0), [](GoodsFilter& g) { g.search = "照片"; }), {9}},
      {"everything at once", with(f(17, 3, 1), [](GoodsFilter& g) { g.themeId = 3; g.sizeId = 5; g.customTypeId = 7; g.search = "al"; }), {9}},
  };
  for (const Case& c : cases) {
    data.FilterGoods(c.filter);
    EXPECT_EQ(VisibleIds(), c.ids) << c.name;
  }
  data.cdsProdsInfo.SetFiltered(false);
  // With filtering off, all nine products are rows, whatever their type. Filtering hides rows but
  // does not drop them.
  EXPECT_EQ(data.cdsProdsInfo.RecordCount(), 9u);
}

}  // namespace
}  // namespace albumist::test
