// Local store commands: the product dataset of the stored catalogue, the works and cart rows of
// the local database, a new work from the catalogue and the my-works deletion.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <ostream>

#include "foundation/workid.h"
#include "foundation/numbertext.h"
#include "foundation/textutils.h"
#include "command.h"
#include "options.h"
#include "model/xmlpersistent.h"
#include "store/bitmapimage.h"
#include "store/cataloguefiles.h"
#include "store/maindata.h"
#include "store/workfiles.h"
#include "store/workinfo.h"

namespace albumist::tool {
namespace {

// Gives "WxH" of a bitmap, for example "640x480" for 640 by 480 pixels, or an empty text when
// there is no bitmap or its size cannot be read.
std::string SizeText(const std::string* bmp) {
  images::PixelSize size;
  if (!bmp || !BitmapSize(*bmp, size)) return "";
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

Registration productDataset(
    "product-dataset", "[--type T] [--theme H] [--shape F] [--bind B] [--size Z] [--category G] [--search TEXT]",
    [](Context& ctx) {
      // All seven options take a value and none is a plain flag; only --search is read as text,
      // the other six fill GoodsFilter fields as numbers.
      Options options(ctx.args, {"--type", "--theme", "--shape", "--bind", "--size", "--category", "--search"}, {});
      GoodsFilter filter;
      if (!options.Ok() || !options.Number("--type", filter.typeId) || !options.Number("--theme", filter.themeId) ||
          !options.Number("--shape", filter.shapeFlag) || !options.Number("--bind", filter.bindId) ||
          !options.Number("--size", filter.sizeId) || !options.Number("--category", filter.customTypeId))
        return UsageError(ctx, "product-dataset");
      filter.search = options.Text("--search");
      // The catalogue comes from the stored products file, and TMainData is built without
      // OpenDataAccess because only its in-memory product dataset is used.
      std::shared_ptr<const TProductsInfo> catalogue = ReadStoredProductsInfo(ctx.app.config);
      TMainData data(ctx.app.config, ctx.app.log, ctx.app.ports);
      // typeId is applied twice: once when the goods are appended and again through the filter.
      data.ApppendGoodsInfo(catalogue, filter.typeId);
      data.FilterGoods(filter);
      for (size_t i = 0; i < data.cdsProdsInfo.RecordCount(); ++i) {
        const ProductRow& row = data.cdsProdsInfo.Record(i);
        // One tab-separated line per remaining row: id, name, picture size name, sort order, psWH
        // and the picture's pixel size.
        ctx.out << row.prod_id << '\t' << row.prodinfo_name << '\t' << row.PicSizeName << '\t' << row.prod_sortorder
                << '\t' << DoubleToText(row.psWH) << '\t' << SizeText(row.pic.get()) << '\n';
      }
      return 0;
    });


Registration works("works", "[--asc] [--type N]", [](Context& ctx) {
  Options options(ctx.args, {"--type"}, {"--asc"});
  WorksQuery query;
  if (!options.Ok() || !options.Number("--type", query.goodType)) return UsageError(ctx, "works");
  query.ascending = options.Has("--asc");
  // Without --type the Listed filter is used; with it, only works of the given goodType are
  // listed.
  query.filter = options.Has("--type") ? WorksQuery::Filter::OfType : WorksQuery::Filter::Listed;
  auto data = OpenData(ctx);
  if (!data) return 1;
  std::vector<LocalGoodRow> rows;
  std::string errorMsg;
  if (!data->ListWorks(query, rows, errorMsg)) return Fail(ctx, errorMsg);
  for (const LocalGoodRow& row : rows)
    ctx.out << row.WorkId << '\t' << row.saveName << '\t' << row.GoodType << '\t' << row.productName << '\t'
            << row.ProdArgs << '\t' << DoubleToText(row.Price) << '\t' << SizeText(row.pic.empty() ? nullptr : &row.pic)
            << '\n';
  return 0;
});

Registration cart("cart", "", [](Context& ctx) {
  if (!ctx.args.empty()) return UsageError(ctx, "cart");
  auto data = OpenData(ctx);
  if (!data) return 1;
  std::vector<CardRow> rows;
  std::string errorMsg;
  // Every cart row is listed, whatever its state, as tab-separated columns.
  if (!data->ListCards(CardSelection::All, rows, errorMsg)) return Fail(ctx, errorMsg);
  for (const CardRow& row : rows)
    ctx.out << row.RARID << '\t' << row.ServerWorkId << '\t' << row.WorkId << '\t' << row.saveName << '\t'
            << row.GoodType << '\t' << row.State << '\t' << row.uploadflag << '\n';
  return 0;
});

// The work is only built in memory: the database is never opened, and output is the new work id
// followed by its product info under "TProductInfo".
Registration newWork("new-work", "PRODUCT_ID TEMPLATE_ID", [](Context& ctx) {
  if (ctx.args.size() != 2) return UsageError(ctx, "new-work");
  auto productId = ParseInt32(ctx.args[0]);
  auto templateId = ParseInt32(ctx.args[1]);
  // A non-numeric id of either kind is a usage error, not a failure message.
  if (!productId || !templateId) return UsageError(ctx, "new-work");
  std::unique_ptr<TProductsInfo> catalogue = ReadStoredProductsInfo(ctx.app.config);
  CurrentWork current;
  TWorkInfo& work = current.Replace(std::make_unique<TWorkInfo>(ctx.app.config));
  work.GrenProdsInfo(*catalogue, ctx.app.config.FManuInfo, *productId, *templateId);
  ctx.out << work.workid.Text() << '\n';
  return PrintObject(ctx, "TProductInfo", work.productinfo);
});

Registration deleteWork("delete-work", "WORKID", [](Context& ctx) {
  if (ctx.args.size() != 1) return UsageError(ctx, "delete-work");
  // The id's form is checked before the database is opened, so a malformed id fails without
  // touching it.
  if (!WorkId::Parse(ctx.args[0])) return Fail(ctx, "not a work id: " + ctx.args[0]);
  auto data = OpenData(ctx);
  if (!data) return 1;
  std::string errorMsg;
  if (!DeleteLocalWork(ctx.app.config, *data, ctx.args[0], errorMsg)) return Fail(ctx, errorMsg);
  return 0;
});

}  // namespace
}  // namespace albumist::tool
