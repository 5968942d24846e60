// The local database on a real SQLite file in a temporary program folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <cstdio>
#include <functional>
#include <set>

#include "foundation/appcontext.h"
#include "foundation/base64.h"
#include "foundation/fileutils.h"
#include "foundation/textutils.h"
#include "storefixtures.h"
#include "store/bitmapimage.h"
#include "store/maindata.h"
#include "store/workinfo.h"
#include "store/workreopen.h"
#include "support/tempdir.h"

namespace albumist::test {
namespace {

class MainData : public ::testing::Test {
 protected:
  MainData() : app(dir.Path()) {
    // Warnings are collected instead of shown, so tests can count them and match their text; the
    // second argument is ignored.
    app.ports.warning = [this](const std::string& message, const std::string&) { warnings.push_back(message); };
  }

  // A failed open is recorded as a test failure, but the object is still returned so the test goes
  // on and reports what follows.
  std::unique_ptr<TMainData> Open(int busyTimeoutMs = 5000) {
    MainDataOptions options;
    options.busyTimeoutMs = busyTimeoutMs;
    auto data = std::make_unique<TMainData>(app.config, app.log, app.ports, options);
    std::string error;
    EXPECT_TRUE(data->OpenDataAccess(error)) << error;
    return data;
  }

  // Each call makes a new TWorkInfo. The tests below rely on every new work getting its own
  // workid, which is the row key for saves and lookups.
  std::unique_ptr<TWorkInfo> NewWork(const std::string& name) {
    auto work = std::make_unique<TWorkInfo>(app.config);
    work->saveBookName = name;
    work->ProdArgs = "mip=20,map=60";
    work->price = 99.5;
    work->productinfo.prod_id = 4711;
    return work;
  }

  std::string DbPath() const { return TMainData::DatabasePath(app.config); }
  // Joins every file under Log whose name contains "Log-". Tests can then search all log output
  // without knowing how it was split into files.
  std::string LogText() const {
    std::string all;
    std::vector<std::string> files;
    FindFilesContaining(dir.Path() + "Log", "Log-", files);
    for (const auto& f : files) {
      std::string text;
      ReadTextFile(f, text);
      all += text;
    }
    return all;
  }

  TempDir dir;
  AppContext app;
  std::vector<std::string> warnings;
};

TEST_F(MainData, MissingFileIsCreatedWithItsTablesAndAnExistingOneIsNeverAltered) {
  auto data = Open();
  ASSERT_TRUE(FileExists(DbPath()));
  TBook book;
  auto work = NewWork("first");
  std::string error;
  ASSERT_TRUE(data->SaveLocalGood(*work, book, "", error)) << error;
  // Closes the first connection before the second database is built.
  data.reset();

  // An older file with its own spelling of the columns, an extra column and no index.
  const std::string older = dir.Path() + "older/";
  // A separate TGlobalInfo rooted in "older/" gives the second database its own path under the
  // same temporary folder.
  TGlobalInfo olderInfo(older);
  EnsureFolder(older + "Data");
  // Column names differ from the program's only in case, which SQLite ignores; the extra Extra
  // column and the missing index must not stop saving or listing.
  const std::string schema =
      "CREATE TABLE LocalGoods (WORKID TEXT, ProductID INTEGER, SaveName TEXT, goodtype INTEGER, productname TEXT, "
      "LastEditTime TEXT, prodargs TEXT, price REAL, PIC BLOB, Extra TEXT)";
  {
    SQLite::Database raw(TMainData::DatabasePath(olderInfo), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    raw.exec(schema);
    raw.exec("CREATE TABLE Card (workid TEXT, serverworkid TEXT, RARId TEXT, savename TEXT, goodtype INTEGER, "
             "state INTEGER, lastedittime TEXT, UPLOADFLAG INTEGER)");
  }
  TMainData olderData(olderInfo, app.log, app.ports);
  ASSERT_TRUE(olderData.OpenDataAccess(error)) << error;
  ASSERT_TRUE(olderData.SaveLocalGood(*work, book, "", error)) << error;
  ASSERT_TRUE(olderData.SaveLocalCard("17", "17", *work, book, error)) << error;
  std::vector<LocalGoodRow> rows;
  ASSERT_TRUE(olderData.ListWorks({}, rows, error));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].saveName, "first");
  SQLite::Database raw(TMainData::DatabasePath(olderInfo));
  // The stored CREATE text must match exactly, so opening and saving neither rebuilt the table nor
  // added columns.
  EXPECT_EQ(raw.execAndGet("SELECT sql FROM sqlite_master WHERE name = 'LocalGoods'").getString(), schema);
  EXPECT_EQ(raw.execAndGet("SELECT count(*) FROM sqlite_master WHERE type = 'index'").getInt(), 0);
}

TEST_F(MainData, UnusableFilesGiveTheOpenErrorAndTheDatasetIsStillMade) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> prepare;
    const char* reason;
  };
  const Case cases[] = {
      {"not a database", [](const std::string& p) {
         std::string error;
         ASSERT_TRUE(WriteFileAtomically(p, std::string(4096, 'x'), error)) << error;
       },
       "file is not a database"},
      {"a folder in its place", [](const std::string& p) { EnsureFolder(p); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all clears either a file or a folder left by the previous case.
    std::filesystem::remove_all(DbPath());
    EnsureFolder(dir.Path() + "Data");
    c.prepare(DbPath());
    warnings.clear();
    TMainData data(app.config, app.log, app.ports);
    // The dataset is filled and a row is appended before DataModuleCreate, so the test can see
    // that a failed open empties them again.
    data.ApppendGoodsInfo(std::make_shared<TProductsInfo>(), 17);
    ASSERT_TRUE(data.DatasetCurrent());
    data.cdsProdsInfo.Append(ProductRow{});
    data.DataModuleCreate();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(StartsWith(warnings[0], kOpenDataErrorPrefix)) << warnings[0];
    EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
    EXPECT_FALSE(data.IsOpen());
    EXPECT_EQ(data.cdsProdsInfo.TotalCount(), 0u);
    EXPECT_FALSE(data.DatasetCurrent());
    // Later calls fail with a message instead of crashing.
    std::string error;
    TBook book;
    EXPECT_FALSE(data.SaveLocalGood(*NewWork("x"), book, "", error));
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(MainData, MissingTableIsReportedAtStartWithoutCreatingIt) {
  EnsureFolder(dir.Path() + "Data");
  {
    SQLite::Database raw(DbPath(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    raw.exec("CREATE TABLE LocalGoods (WorkId TEXT)");
  }
  TMainData data(app.config, app.log, app.ports);
  data.DataModuleCreate();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no such table: Card"), std::string::npos) << warnings[0];
  SQLite::Database raw(DbPath());
  EXPECT_FALSE(raw.tableExists("Card"));
}

TEST_F(MainData, LockedPastTheTimeOutIsAnErrorNotAHang) {
  // A file in the old journal mode, held exclusively by another connection.
  EnsureFolder(dir.Path() + "Data");
  {
    SQLite::Database raw(DbPath(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    raw.exec("CREATE TABLE LocalGoods (WorkId TEXT, productId INTEGER, saveName TEXT, GoodType INTEGER, "
             "productName TEXT, lastEditTime TEXT, ProdArgs TEXT, Price REAL, pic BLOB)");
  }
  auto holder = std::make_unique<SQLite::Database>(DbPath(), SQLite::OPEN_READWRITE);
  // BEGIN EXCLUSIVE keeps even readers out. With a 50 ms busy time-out, opening gives up with the
  // open prefix plus SQLite's "database is locked".
  holder->exec("BEGIN EXCLUSIVE");
  MainDataOptions options;
  options.busyTimeoutMs = 50;
  TMainData data(app.config, app.log, app.ports, options);
  std::string error;
  EXPECT_FALSE(data.OpenDataAccess(error));
  EXPECT_EQ(error, std::string(kOpenDataErrorPrefix) + "database is locked");
  // Once the lock is released, the same object opens. So a failed OpenDataAccess can be called
  // again.
  holder->exec("COMMIT");

  // Open in shared mode, then a writer that holds on: the save fails with the reason.
  ASSERT_TRUE(data.OpenDataAccess(error)) << error;
  // BEGIN IMMEDIATE lets readers through but makes other writers wait. The save waits its 50 ms
  // and reports SQLite's text with no open prefix.
  holder->exec("BEGIN IMMEDIATE");
  TBook book;
  EXPECT_FALSE(data.SaveLocalGood(*NewWork("w"), book, "", error));
  EXPECT_EQ(error, "database is locked");
  holder->exec("ROLLBACK");
  // After the rollback the very same save succeeds, so the earlier failure left nothing half-done.
  EXPECT_TRUE(data.SaveLocalGood(*NewWork("w"), book, "", error)) << error;
}

TEST_F(MainData, SavingAWorkTwiceEditsItsOneRow) {
  auto data = Open();
  auto work = NewWork("第一次");
  TBook book;
  book.BookType = 18;
  book.BookTitle = "台历";
  std::string error;
  ASSERT_TRUE(data->SaveLocalGood(*work, book, "", error)) << error;
  work->saveBookName = "第二次";
  work->GoodType = 17;  // the work's own type wins over the book's
  work->price = 120;
  // The same workid saved again must update the existing row, not add a second one.
  ASSERT_TRUE(data->SaveLocalGood(*work, book, "", error)) << error;

  std::vector<LocalGoodRow> rows;
  ASSERT_TRUE(data->ListWorks({}, rows, error));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].WorkId, work->workid.Text());
  EXPECT_EQ(rows[0].saveName, "第二次");
  EXPECT_EQ(rows[0].GoodType, 17);
  // productName comes from book.BookTitle, and productId from the work's productinfo.
  EXPECT_EQ(rows[0].productName, "台历");
  EXPECT_EQ(rows[0].productId, 4711);
  EXPECT_EQ(rows[0].ProdArgs, "mip=20,map=60");
  EXPECT_DOUBLE_EQ(rows[0].Price, 120);
  // 19 characters is the length of a "YYYY-MM-DD HH:MM:SS" stamp.
  EXPECT_EQ(rows[0].lastEditTime.size(), 19u);

  // Without a type of its own the work takes the book's.
  auto other = NewWork("other");
  ASSERT_TRUE(data->SaveLocalGood(*other, book, "", error));
  LocalGoodRow row;
  ASSERT_TRUE(data->FindWork(other->workid.Text(), row, error));
  EXPECT_EQ(row.GoodType, 18);
}

TEST_F(MainData, SavingToTheCartAgainResetsTheUploadMarkers) {
  auto data = Open();
  auto work = NewWork("cart work");
  TBook book;
  book.BookType = 17;
  std::string error;
  ASSERT_TRUE(data->SaveLocalCard("3001", "3001", *work, book, error)) << error;
  data->SetServerWorkUploadFlag("3001", -1);
  data->SetUploadState("3001", 2);
  // The flag goes -1 → 0, so ServerWorkUploadFlagAdd adds exactly one.
  data->ServerWorkUploadFlagAdd("3001");
  CardRow row;
  ASSERT_TRUE(data->FindCard("3001", row, error));
  EXPECT_EQ(row.uploadflag, 0);
  EXPECT_EQ(row.State, 2);

  work->saveBookName = "renamed";
  ASSERT_TRUE(data->SaveLocalCard("3001", "3001", *work, book, error)) << error;
  std::vector<CardRow> rows;
  ASSERT_TRUE(data->ListCards(CardSelection::All, rows, error));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].uploadflag, -2);
  EXPECT_EQ(rows[0].State, 0);
  EXPECT_EQ(rows[0].saveName, "renamed");
  EXPECT_EQ(rows[0].WorkId, work->workid.Text());
  EXPECT_EQ(rows[0].GoodType, 17);

  // A photo-print entry takes its type from the work and its key from the designer.
  auto prints = NewWork("相片");
  prints->GoodType = 1;
  // The first argument becomes ServerWorkId and the second the RARID key that FindCard looks up;
  // GoodType is taken from the work, not from any book.
  ASSERT_TRUE(data->SavePrintingLocalCard("3002", "P-77", *prints, error)) << error;
  ASSERT_TRUE(data->FindCard("P-77", row, error));
  EXPECT_EQ(row.GoodType, 1);
  EXPECT_EQ(row.ServerWorkId, "3002");
}

TEST_F(MainData, QuotesInIdsAndNamesAreJustCharacters) {
  auto data = Open();
  auto work = NewWork("Tom's book");
  TBook book;
  std::string error;
  ASSERT_TRUE(data->SaveLocalGood(*work, book, "", error)) << error;
  // The single quotes would end a quoted SQL literal if pasted into the statement text. Every call
  // must treat this string as one plain value.
  const std::string sneaky = "x' OR '1'='1";
  ASSERT_TRUE(data->SaveLocalCard(sneaky, sneaky, *work, book, error)) << error;
  ASSERT_TRUE(data->SaveLocalCard("55", "55", *work, book, error)) << error;

  ASSERT_TRUE(data->DeleteWork(sneaky, error));
  data->SetUploadState(sneaky, 1);
  data->SetServerWorkUploadFlag(sneaky, 7);
  std::vector<LocalGoodRow> works;
  ASSERT_TRUE(data->ListWorks({}, works, error));
  ASSERT_EQ(works.size(), 1u);
  EXPECT_EQ(works[0].saveName, "Tom's book");
  CardRow row;
  ASSERT_TRUE(data->FindCard(sneaky, row, error));
  EXPECT_EQ(row.State, 1);
  EXPECT_EQ(row.uploadflag, 7);
  ASSERT_TRUE(data->FindCard("55", row, error));
  EXPECT_EQ(row.State, 0);
  EXPECT_EQ(row.uploadflag, -2);
}

TEST_F(MainData, CartViewsSelectByStateAndUploadFlag) {
  auto data = Open();
  auto work = NewWork("w");
  TBook book;
  struct Entry {
    const char* key;
    int state;
    int uploadflag;
  };
  // Each key pairs a State with an uploadflag. The views below are pinned down by which of these
  // pairs they keep, with rows listed in insertion order.
  const Entry entries[] = {{"saved", 0, -2},  {"queued", 0, -1},   {"taken", 2, 0},    {"done", 1, 3},
                           {"failed", -1, 3}, {"tired", -1, 10},   {"aborted", 3, 9}};
  std::string error;
  for (const Entry& e : entries) {
    ASSERT_TRUE(data->SaveLocalCard(e.key, e.key, *work, book, error)) << error;
    data->SetUploadState(e.key, e.state);
    data->SetServerWorkUploadFlag(e.key, e.uploadflag);
  }
  // Cart drops only uploadflag -2 ("saved"), and NotUploaded drops only State 1 ("done"). TaskList
  // drops both. CanUpload keeps only flag -1. AutoUpload also drops "tired", which differs from
  // "failed" only by flag 10 against 3, while "aborted" with flag 9 stays.
  const std::pair<CardSelection, std::vector<std::string>> expected[] = {
      {CardSelection::All, {"saved", "queued", "taken", "done", "failed", "tired", "aborted"}},
      {CardSelection::Cart, {"queued", "taken", "done", "failed", "tired", "aborted"}},
      {CardSelection::NotUploaded, {"saved", "queued", "taken", "failed", "tired", "aborted"}},
      {CardSelection::TaskList, {"queued", "taken", "failed", "tired", "aborted"}},
      {CardSelection::CanUpload, {"queued"}},
      {CardSelection::AutoUpload, {"queued", "taken", "failed", "aborted"}},
  };
  for (const auto& [selection, keys] : expected) {
    std::vector<CardRow> rows;
    ASSERT_TRUE(data->ListCards(selection, rows, error));
    std::vector<std::string> got;
    for (const auto& r : rows) got.push_back(r.RARID);
    EXPECT_EQ(got, keys) << static_cast<int>(selection);
  }
  // Taking over the task moves "queued" from flag -1 to 0, the same as "taken".
  ASSERT_TRUE(data->TakeOverUploadTask("queued", error));
  CardRow row;
  ASSERT_TRUE(data->FindCard("queued", row, error));
  EXPECT_EQ(row.uploadflag, 0);
}

TEST_F(MainData, MyWorksListingInBothOrdersWithTheRowFilters) {
  auto data = Open();
  TBook book;
  std::string error;
  const std::pair<const char*, int> works[] = {{"b", 17}, {"a", 1}, {"c", -1}, {"d", 17}};
  std::vector<std::string> ids;
  for (const auto& [name, type] : works) {
    auto work = NewWork(name);
    work->GoodType = type;
    ASSERT_TRUE(data->SaveLocalGood(*work, book, "", error));
    ids.push_back(work->workid.Text());
  }
  {
    SQLite::Database raw(DbPath(), SQLite::OPEN_READWRITE);
    // The times are written straight into the file because SaveLocalGood stamps the current time.
    // "c" gets the newest time, then "b", then "a", with "d" the oldest.
    const char* times[] = {"2024-05-02 10:00:00", "2024-05-01 09:00:00", "2024-05-03 08:00:00", "2023-12-31 23:59:59"};
    for (size_t i = 0; i < ids.size(); ++i) {
      SQLite::Statement set(raw, "UPDATE LocalGoods SET lastEditTime = ? WHERE WorkId = ?");
      set.bind(1, times[i]);
      set.bind(2, ids[i]);
      set.exec();
    }
  }
  auto names = [&](WorksQuery query) {
    std::vector<LocalGoodRow> rows;
    EXPECT_TRUE(data->ListWorks(query, rows, error)) << error;
    std::string text;
    for (const auto& r : rows) text += r.saveName;
    return text;
  };
  // The default order is newest first: c, b, a, d. With the first field true the order is oldest
  // first, "dabc". Listed drops "c", whose type is -1. OfType 17 keeps "b" and "d".
  EXPECT_EQ(names({}), "cbad");
  EXPECT_EQ(names({true, WorksQuery::Filter::None, 0}), "dabc");
  EXPECT_EQ(names({false, WorksQuery::Filter::Listed, 0}), "bad");
  EXPECT_EQ(names({true, WorksQuery::Filter::OfType, 17}), "db");
}

class Covers : public MainData {};

TEST_F(Covers, AWorkIdThatIsNo32HexDigitsNamesNoFile) {
  // A work reaches its folders only through a checked id: a row that spells another one (a
  // database edited by hand) is not reopened, and nothing is read or written for it.
  auto data = Open();
  // Book works and photo-print works (GoodType 1) must both refuse the id.
  for (const bool photoPrint : {false, true}) {
    SCOPED_TRACE(photoPrint);
    LocalGoodRow row;
    row.WorkId = "../../../outside";
    row.GoodType = photoPrint ? 1 : 0;
    std::unique_ptr<TWorkInfo> work;
    TWorkStep step = twsSelectGood;
    std::string error;
    // On refusal, work stays null and step keeps its starting value.
    EXPECT_FALSE(ReopenLocalWork(app.config, row, work, step, error));
    EXPECT_EQ(error, "not a work id: ../../../outside");
    EXPECT_FALSE(work);
    EXPECT_EQ(step, twsSelectGood);
  }
  // Nothing was created outside the program folder, either through the raw id or under UserData.
  EXPECT_FALSE(FolderExists(dir.Path() + "outside"));
  EXPECT_FALSE(FolderExists(dir.Path() + "UserData/outside"));
}

TEST_F(Covers, ThumbnailKeepsUpTo140PixelsAndScalesTheLongerSideTo140) {
  struct Case {
    int width, height;
    int thumbWidth, thumbHeight;
  };
  // The longer side scales to 140 and the shorter is cut down, with at least 1 pixel. So 141x100
  // gives 100·140/141 ≈ 99.3 → 99, 280x71 gives 35.5 → 35, and 1x500 gives 0.28, kept at 1.
  const Case cases[] = {{140, 140, 140, 140}, {140, 60, 140, 60},  {60, 140, 60, 140},
                        {141, 100, 140, 99},  {100, 141, 99, 140}, {300, 300, 140, 140},
                        {280, 71, 140, 35},   {1, 500, 1, 140}};
  auto data = Open();
  TBook book;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    auto work = NewWork("cover");
    const std::string png = PngBytes(c.width, c.height);
    const std::string base64 = EncodeBase64(png);
    std::string error;
    ASSERT_TRUE(data->SaveLocalGood(*work, book, base64, error)) << error;
    LocalGoodRow row;
    ASSERT_TRUE(data->FindWork(work->workid.Text(), row, error));
    images::PixelSize size;
    ASSERT_TRUE(BitmapSize(row.pic, size));
    EXPECT_EQ(size, (images::PixelSize{c.thumbWidth, c.thumbHeight}));
    // Only unscaled cases can compare exact pixels; scaling would blend neighbours.
    if (c.width == c.thumbWidth && c.height == c.thumbHeight) {
      // Unscaled means the very pixels: the pattern is x % 256, y % 256.
      EXPECT_EQ(BitmapPixel(row.pic, c.width - 1, c.height - 1), (Bgr{77, (c.height - 1) % 256, (c.width - 1) % 256}));
      EXPECT_EQ(BitmapPixel(row.pic, 0, 0), (Bgr{77, 0, 0}));
    }
    std::string text;
    ASSERT_TRUE(ReadFileBytes(work->userWorkRoot + "Base64Image.txt", text));
    // The Base64 text is written with a UTF-8 byte-order mark, and the decoded PNG is stored byte
    // for byte as <workid>.png.
    EXPECT_EQ(text, kUtf8Bom + base64);
    std::string stored;
    ASSERT_TRUE(ReadFileBytes(work->userWorkRoot + work->workid.Text() + ".png", stored));
    EXPECT_EQ(stored, png);
  }
}

TEST_F(Covers, ACoverThatIsNoPngInBase64IsLoggedAndTheRowStillWritten) {
  auto data = Open();
  TBook book;
  const std::pair<const char*, std::string> cases[] = {
      {"not Base64", "@@not base64@@"},
      {"Base64 of text", EncodeBase64("hello, this is no picture")},
      {"a cut PNG", EncodeBase64(PngBytes(200, 100).substr(0, 60))},
  };
  for (const auto& [name, cover] : cases) {
    SCOPED_TRACE(name);
    auto work = NewWork(name);
    std::string error;
    // A bad cover does not fail the save. The row is written with an empty pic, and the log names
    // the work id.
    ASSERT_TRUE(data->SaveLocalGood(*work, book, cover, error)) << error;
    LocalGoodRow row;
    ASSERT_TRUE(data->FindWork(work->workid.Text(), row, error)) << error;
    EXPECT_TRUE(row.pic.empty());
    EXPECT_NE(LogText().find(work->workid.Text()), std::string::npos);
  }
  // A bad cover on a later save keeps the picture the work had.
  auto work = NewWork("kept");
  std::string error;
  ASSERT_TRUE(data->SaveLocalGood(*work, book, EncodeBase64(PngBytes(20, 10)), error));
  // "%%%" is no Base64, yet the picture from the first save must remain.
  ASSERT_TRUE(data->SaveLocalGood(*work, book, "%%%", error));
  LocalGoodRow row;
  ASSERT_TRUE(data->FindWork(work->workid.Text(), row, error));
  images::PixelSize size;
  EXPECT_TRUE(BitmapSize(row.pic, size));
}

TEST_F(Covers, PhotoPrintWorkTakesItsCoverFromAJpegFile) {
  auto data = Open();
  auto work = NewWork("相片");
  work->GoodType = 1;
  WriteJpeg(dir.File("cover.jpg"), 400, 200);
  std::string error;
  ASSERT_TRUE(data->SavePhotoGood(*work, dir.File("cover.jpg"), error)) << error;
  LocalGoodRow row;
  ASSERT_TRUE(data->FindWork(work->workid.Text(), row, error));
  EXPECT_EQ(row.productName, "相片");
  EXPECT_EQ(row.GoodType, 1);
  images::PixelSize size;
  ASSERT_TRUE(BitmapSize(row.pic, size));
  // A 400x200 JPEG follows the same rule: 200·140/400 = 70.
  EXPECT_EQ(size, (images::PixelSize{140, 70}));

  // A PNG named as the cover is not loaded as JPEG: row without picture.
  WritePng(dir.File("cover.png"), 40, 40);
  // The save still succeeds, and the row keeps the picture from the JPEG.
  ASSERT_TRUE(data->SavePhotoGood(*work, dir.File("cover.png"), error)) << error;
  ASSERT_TRUE(data->FindWork(work->workid.Text(), row, error));
  EXPECT_TRUE(BitmapSize(row.pic, size));  // the earlier picture stays
}

// Two processes, each with its own connection, writing the same file at once.
class TwoProcesses : public MainData {
 protected:
  // Runs `body` in two forked children started together; true when both exit with 0.
  bool RunInTwoProcesses(const std::function<bool(int child)>& body) {
    // Both children block on this pipe. read returns 0 only once every write end is closed, so
    // each child must close its own copy of gate[1], or it would wait forever.
    int gate[2];
    if (pipe(gate) != 0) return false;
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
      children[child] = fork();
      if (children[child] == 0) {
        close(gate[1]);
        char go;
        const bool started = read(gate[0], &go, 1) == 0;  // released when the parent closes the pipe
        // _exit ends the child without unwinding or exit handlers, so no destructor of the copied
        // fixture runs in the child.
        _exit(started && body(child) ? 0 : 1);
      }
    }
    close(gate[0]);
    // Closing the parent's write end sends end-of-file to both children at once, so they start
    // together.
    close(gate[1]);
    bool ok = true;
    for (pid_t pid : children) {
      int status = 0;
      if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    }
    return ok;
  }
};

TEST_F(TwoProcesses, BothCreateAndFillTheSameFileAndNoWriteIsLost) {
  constexpr int kWorks = 60;
  // Neither child finds the file made beforehand, so both may try to create the file and its
  // tables at the same moment.
  ASSERT_TRUE(RunInTwoProcesses([this](int child) {
    TMainData data(app.config, app.log, app.ports);
    std::string error;
    auto failed = [&] {
      std::fprintf(stderr, "child %d: %s\n", child, error.c_str());
      return false;
    };
    if (!data.OpenDataAccess(error)) return failed();
    TBook book;
    for (int i = 0; i < kWorks; ++i) {
      auto work = NewWork("child" + std::to_string(child) + "-" + std::to_string(i));
      if (!data.SaveLocalGood(*work, book, "", error)) return failed();
      // The keys child·1000+i, 0–59 and 1000–1059, never collide between children.
      const std::string key = std::to_string(child * 1000 + i);
      if (!data.SaveLocalCard(key, key, *work, book, error)) return failed();
      // Both write the one shared entry too: insert-or-update must never make two rows.
      if (!data.SaveLocalCard("shared", "shared", *work, book, error)) return failed();
    }
    return true;
  }));
  auto data = Open();
  std::vector<LocalGoodRow> works;
  std::vector<CardRow> cards;
  std::string error;
  ASSERT_TRUE(data->ListWorks({}, works, error));
  ASSERT_TRUE(data->ListCards(CardSelection::All, cards, error));
  EXPECT_EQ(works.size(), 2u * kWorks);
  // 60 entries per child plus the single shared entry: 2·60+1 = 121.
  EXPECT_EQ(cards.size(), 2u * kWorks + 1);
  // No log line mentions "locked", so no write gave up on the busy time-out.
  EXPECT_EQ(LogText().find("locked"), std::string::npos);
}

TEST_F(TwoProcesses, CountingUpTheSameEntryFromBothLosesNoStep) {
  constexpr int kSteps = 150;
  {
    auto data = Open();
    TBook book;
    std::string error;
    // The entry starts at the newly saved flag of -2.
    ASSERT_TRUE(data->SaveLocalCard("900", "900", *NewWork("w"), book, error)) << error;
  }
  ASSERT_TRUE(RunInTwoProcesses([this](int) {
    TMainData data(app.config, app.log, app.ports);
    std::string error;
    if (!data.OpenDataAccess(error)) return false;
    for (int i = 0; i < kSteps; ++i) data.ServerWorkUploadFlagAdd("900");
    return true;
  }));
  auto data = Open();
  CardRow row;
  std::string error;
  ASSERT_TRUE(data->FindCard("900", row, error));
  // Two children each add 150, so -2 + 300 = 298. A lost read-modify-write step would leave it
  // lower.
  EXPECT_EQ(row.uploadflag, -2 + 2 * kSteps);
  // The increments log their failures; none may have reached the busy time-out.
  EXPECT_EQ(LogText().find("ServerWorkUploadFlagAdd"), std::string::npos);
}

}  // namespace
}  // namespace albumist::test
