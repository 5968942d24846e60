// Fills the product dataset from a generated catalogue whose products each have their own JPEG
// thumbnail in the catalogue folder, beside libvips loading those same thumbnails; then runs a
// fixed set of mixed catalogue-page filters on the dataset, beside the same filters as SELECT
// statements (bound values, ordered by sort order) on an in-memory SQLite table of the same rows.
// Both sides must return the same products in the same order, or the run fails.
//
//   bench_store [PRODUCTS] [FILTERS] [THUMB_SIDE]
#include <SQLiteCpp/SQLiteCpp.h>
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>
#include <vips/vips8>

#include "foundation/appcontext.h"
#include "foundation/fileutils.h"
#include "foundation/textutils.h"
#include "imaging/imagecodec.h"
#include "store/maindata.h"

namespace albumist {
namespace {

using Clock = std::chrono::steady_clock;

// Measures on the steady clock, so a wall-clock adjustment during a run cannot shorten or lengthen
// a measured time.
double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The words mix Chinese, mixed-case ASCII, an apostrophe and a percent sign. Searches such as
// "Tom'" and "100%" therefore have to match these characters literally on both sides.
const char* const kWords[] = {"照片书", "Album", "台历", "Tom's", "100%", "精装", "wide", "礼盒", "mini", "Classic"};

// The catalogue is drawn entirely from the shared generator, so a fixed seed gives the same
// catalogue, and the same later filters, on every run.
void MakeCatalogue(TProductsInfo& catalogue, int products, std::mt19937& random) {
  for (int i = 0; i < 40; ++i) {
    PicSizeModel& size = catalogue.liPicSize.Add();
    size.pp_id = i;
    size.pp_sizename = std::to_string(6 + i % 10) + "寸";
  }
  const int types[] = {17, 101, 150, 18, 201, 10, 1};
  for (int i = 0; i < products; ++i) {
    ProductModel& p = catalogue.listProduct.Add();
    p.prod_id = 100000 + i;
    // With only 500 sort orders across thousands of products, many products share a sort order.
    // Their relative order then rests on position, which the SQL side mirrors with its seq column.
    p.prod_sortorder = static_cast<int>(random() % 500);
    p.prodinfo_ptid = types[random() % 7];
    p.prodinfo_pctid = static_cast<int>(random() % 12);
    p.prodinfo_name = std::string(kWords[random() % 10]) + " " + kWords[random() % 10] + " " + std::to_string(i);
    p.prodinfo_thumb = "http://shop.example/thumbs/p" + std::to_string(i) + ".jpg";
    p.prod_bindtype_id = static_cast<int>(random() % 5);
    p.ptheme_id = static_cast<int>(random() % 30);
    p.psWH = (static_cast<int>(random() % 41) - 20) * 0.1;  // -2.0 .. 2.0, with 0 and -0.8 among them
    p.prod_sizeid = static_cast<int>(random() % 40);
    p.strParm = "mip=20,map=60";
  }
}

// Writes one solid-colour JPEG per product, named p<i>.jpg to match the file names in the thumb
// URLs.
void WriteThumbnails(const std::string& folder, int products, int side) {
  albumist::EnsureFolder(folder);
  albumist::images::EnsureImageLibrary();
  for (int i = 0; i < products; ++i) {
    // The bands are i % 256, (7 * i) % 256 and 90; for example, i = 300 gives (44, 52, 90).
    vips::VImage image = vips::VImage::black(side, side, vips::VImage::option()->set("bands", 3))
                             .linear({1, 1, 1}, {double(i % 256), double((i * 7) % 256), 90.0})
                             .cast(VIPS_FORMAT_UCHAR);
    image.jpegsave((folder + "p" + std::to_string(i) + ".jpg").c_str());
  }
}

// libvips alone: each thumbnail decoded into memory by its JPEG loader (no format probing), the
// least the fill must do.
double LoadWithVips(const std::string& folder, int products) {
  const auto start = Clock::now();
  for (int i = 0; i < products; ++i) {
    // Sequential access lets the loader decode in a single pass. write_to_memory forces the full
    // decode, and its buffer is released at once with g_free.
    vips::VImage image = vips::VImage::jpegload((folder + "p" + std::to_string(i) + ".jpg").c_str(),
                                                vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    size_t size = 0;
    g_free(image.write_to_memory(&size));
  }
  return SecondsSince(start);
}

// The types drawn here are six of the seven in MakeCatalogue; products of type 1 never match. A
// theme and a binding are each set in about one filter in three, a size and a custom type in about
// one in four, and three of the nine searches are empty.
std::vector<albumist::GoodsFilter> MakeFilters(int count, std::mt19937& random) {
  const int types[] = {17, 101, 150, 18, 201, 10};
  const char* const searches[] = {"", "", "", "album", "Tom'", "100%", "照片", "classic 1", "zzz"};
  std::vector<albumist::GoodsFilter> filters;
  for (int i = 0; i < count; ++i) {
    albumist::GoodsFilter f;
    f.typeId = types[random() % 6];
    f.themeId = random() % 3 == 0 ? static_cast<int>(random() % 30) : 0;
    f.shapeFlag = static_cast<int>(random() % 4);
    f.bindId = random() % 3 == 0 ? static_cast<int>(random() % 5) : 0;
    f.sizeId = random() % 4 == 0 ? static_cast<int>(random() % 40) : 0;
    f.customTypeId = random() % 4 == 0 ? static_cast<int>(random() % 12) : 0;
    f.search = searches[random() % 9];
    filters.push_back(f);
  }
  return filters;
}

// The dataset's rows in an in-memory table, indexed on the sort order like the dataset.
void FillTable(SQLite::Database& db, const albumist::ProductDataset& dataset) {
  // seq holds the dataset position of each row. The index on (prod_sortorder, seq) matches the
  // ORDER BY in SqlFilters, so products with equal sort orders come back in dataset order.
  db.exec("CREATE TABLE prods (seq INTEGER, prod_id INTEGER, prod_sortorder INTEGER, prodinfo_ptid INTEGER, "
          "prodinfo_pctid INTEGER, prodinfo_name TEXT, prod_bindtype_id INTEGER, ptheme_id INTEGER, psWH REAL, "
          "prod_sizeid INTEGER);"
          "CREATE INDEX IntNoIndex ON prods (prod_sortorder, seq);");
  // A single transaction around all the inserts, committed at the end.
  SQLite::Transaction transaction(db);
  SQLite::Statement insert(db, "INSERT INTO prods VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (size_t i = 0; i < dataset.RecordCount(); ++i) {
    const albumist::ProductRow& r = dataset.Record(i);
    insert.bind(1, static_cast<int>(i));
    insert.bind(2, r.prod_id);
    insert.bind(3, r.prod_sortorder);
    insert.bind(4, r.prodinfo_ptid);
    insert.bind(5, r.prodinfo_pctid);
    insert.bind(6, r.prodinfo_name);
    insert.bind(7, r.prod_bindtype_id);
    insert.bind(8, r.ptheme_id);
    insert.bind(9, r.psWH);
    insert.bind(10, r.prod_sizeid);
    insert.exec();
    // reset lets the same prepared insert run again with the next row's values.
    insert.reset();
  }
  transaction.commit();
}

// The same clauses as a statement; each shape of statement is prepared once and reused.
class SqlFilters {
 public:
  explicit SqlFilters(SQLite::Database& db) : db(db) {}

  // The SQL is built clause by clause from the filter. The shape clauses and the binding clause
  // apply only when the type id normalizes to 17; every other clause applies to any type.
  std::vector<int> Run(const albumist::GoodsFilter& f) {
    const bool album = NormalizeTypeId(f.typeId) == 17;
    std::string sql = "SELECT prod_id FROM prods WHERE prodinfo_ptid = ?";
    // Only the second member of each pair is read: it is cast back to int when bound, in the order
    // the clauses were appended.
    std::vector<std::pair<bool, double>> values{{true, double(f.typeId)}};
    std::string search;
    if (f.themeId != 0) sql += " AND ptheme_id = ?", values.push_back({true, double(f.themeId)});
    if (album) {
      if (f.shapeFlag == 1) sql += " AND psWH > 0";
      if (f.shapeFlag == 2) sql += " AND psWH < -0.8";
      // The three shapes split psWH into > 0, < -0.8 and the closed range -0.8 to 0. For example,
      // psWH = -0.8 falls under shape 3, and 0.1 falls under shape 1.
      if (f.shapeFlag == 3) sql += " AND psWH <= 0 AND psWH >= -0.8";
      if (f.bindId != 0) sql += " AND prod_bindtype_id = ?", values.push_back({true, double(f.bindId)});
    }
    if (f.sizeId != 0) sql += " AND prod_sizeid = ?", values.push_back({true, double(f.sizeId)});
    if (f.customTypeId != 0) sql += " AND prodinfo_pctid = ?", values.push_back({true, double(f.customTypeId)});
    // Lowering both sides makes the search case-insensitive for ASCII letters. The search text is
    // bound last, after all the numeric values.
    if (!f.search.empty()) sql += " AND instr(lower(prodinfo_name), lower(?)) > 0";
    sql += " ORDER BY prod_sortorder, seq";
    // Statements are kept by their SQL text, so each distinct combination of clauses is prepared
    // only once. reset clears the previous run before the new values are bound.
    auto& statement = statements[sql];
    if (!statement) statement = std::make_unique<SQLite::Statement>(db, sql);
    statement->reset();
    int index = 1;
    for (const auto& v : values) statement->bind(index++, static_cast<int>(v.second));
    if (!f.search.empty()) statement->bind(index, f.search);
    std::vector<int> ids;
    while (statement->executeStep()) ids.push_back(statement->getColumn(0).getInt());
    return ids;
  }

 private:
  SQLite::Database& db;
  std::map<std::string, std::unique_ptr<SQLite::Statement>> statements;
};

int Main(int argc, char** argv) {
  // Defaults: 10000 products, 1000 filters and 64-pixel thumbnails.
  const int products = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int filterCount = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int side = argc > 3 ? std::atoi(argv[3]) : 64;
  // Each process works in its own temporary folder, named after its pid and removed at the end.
  const std::string folder = (std::filesystem::temp_directory_path() / ("bench-store-" + std::to_string(getpid()))).string() + "/";
  std::mt19937 random(20241213);

  albumist::AppContext app(folder);
  auto catalogue = std::make_shared<TProductsInfo>();
  MakeCatalogue(*catalogue, products, random);
  // The thumbnails go into the context's catalogue folder, where the fill looks for them.
  WriteThumbnails(app.config.FProdutsInfoPath, products, side);

  // Warm the file cache and libvips' start-up on both sides alike, then alternate the two in
  // three rounds and keep the best of each: the machine may be busy with other work.
  LoadWithVips(app.config.FProdutsInfoPath, std::min(products, 200));
  albumist::TMainData data(app.config, app.log, app.ports);
  double vipsSeconds = 1e9, fillSeconds = 1e9;
  Clock::time_point start;
  for (int round = 0; round < 3; ++round) {
    vipsSeconds = std::min(vipsSeconds, LoadWithVips(app.config.FProdutsInfoPath, products));
    // CatalogueReplaced runs before the clock starts, so only ApppendGoodsInfo is timed in each
    // round.
    data.CatalogueReplaced();
    start = Clock::now();
    data.ApppendGoodsInfo(catalogue, 17);
    fillSeconds = std::min(fillSeconds, SecondsSince(start));
  }
  // Filtering is switched off before FillTable reads RecordCount and Record to copy the rows into
  // SQLite.
  data.cdsProdsInfo.SetFiltered(false);

  SQLite::Database db(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  FillTable(db, data.cdsProdsInfo);
  SqlFilters sql(db);
  const auto filters = MakeFilters(filterCount, random);

  // The results must agree before the times mean anything.
  size_t shown = 0;
  for (const auto& f : filters) {
    data.FilterGoods(f);
    std::vector<int> ours;
    // Collects the product ids in the order the dataset presents them after the filter.
    for (size_t i = 0; i < data.cdsProdsInfo.RecordCount(); ++i) ours.push_back(data.cdsProdsInfo.Record(i).prod_id);
    // The vectors must match in both content and order. A mismatch in either stops the run with
    // status 1, before any timing.
    if (ours != sql.Run(f)) {
      std::fprintf(stderr, "filter results differ (type %d, search \"%s\")\n", f.typeId, f.search.c_str());
      return 1;
    }
    shown += ours.size();
  }

  // best[0] holds the dataset's time and best[1] holds SQLite's; each keeps its lowest of three
  // rounds.
  double best[2] = {1e9, 1e9};
  for (int round = 0; round < 3; ++round) {
    start = Clock::now();
    // Every returned id is added into sink, and the result is printed only when it equals 42. This
    // keeps the reads from being optimised away.
    size_t sink = 0;
    for (const auto& f : filters) {
      data.FilterGoods(f);
      for (size_t i = 0; i < data.cdsProdsInfo.RecordCount(); ++i) sink += data.cdsProdsInfo.Record(i).prod_id;
    }
    best[0] = std::min(best[0], SecondsSince(start));
    start = Clock::now();
    for (const auto& f : filters)
      for (int id : sql.Run(f)) sink += id;
    best[1] = std::min(best[1], SecondsSince(start));
    if (sink == 42) std::printf(" ");
  }

  // The average of rows shown is the total number of filtered rows divided by the filter count;
  // for example, 45000 rows over 1000 filters prints 45.0.
  std::printf("products %d (%zu in the dataset), thumbnails %dx%d JPEG, filters %d (%.1f rows shown on average)\n",
              products, data.cdsProdsInfo.TotalCount(), side, side, filterCount, double(shown) / filterCount);
  std::printf("fill (dataset with thumbnails)   %8.3f s   (best of 3 rounds, as below)\n", fillSeconds);
  // A ratio above 1 means the fill took longer than libvips decoding the same thumbnails on its
  // own.
  std::printf("libvips loading the thumbnails   %8.3f s   fill / libvips = %.2f\n", vipsSeconds, fillSeconds / vipsSeconds);
  std::printf("filter, product dataset          %8.1f us per filter\n", best[0] / filterCount * 1e6);
  std::printf("filter, SQLite SELECT in memory  %8.1f us per filter   dataset / SQLite = %.2f\n",
              best[1] / filterCount * 1e6, best[0] / best[1]);

  std::error_code ec;
  // Uses the error_code overload, so a failure to remove the folder is ignored rather than thrown.
  std::filesystem::remove_all(folder, ec);
  return 0;
}

}  // namespace
}  // namespace albumist

int main(int argc, char** argv) { return albumist::Main(argc, argv); }
