/*
 * Keeps the client's local SQLite store and the product dataset's fill state. OpenDataAccess opens
 * or creates the database in WAL mode and writes the schema only into an empty file. Every read
 * and write then goes through WithDatabase, and each save is an update-then-insert in one
 * immediate transaction, keyed by WorkId for LocalGoods and by RARID for Card. The fill flags are
 * shared by ApppendGoodsInfo, FillForCategory and CatalogueReplaced, so a catalogue swapped during
 * a fill leaves the dataset stale.
 */
#include "store/maindata.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "foundation/base64.h"
#include "foundation/fileutils.h"
#include "foundation/localtime.h"
#include "store/bitmapimage.h"

namespace albumist {
namespace {

// Turning WAL on needs the file alone for a moment. A second process opening the same new file
// at that instant is told "busy" at once (SQLite does not wait there, to avoid a deadlock), so
// the turn is tried again until the busy timeout has passed. Reading the mode also proves the
// file is a database.
void TurnOnWriteAheadLog(SQLite::Database& db, int timeoutMs) {
  // The deadline is fixed once, so all retries together wait about the busy timeout, not each one.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    try {
      db.execAndGet("PRAGMA journal_mode=WAL");
      return;
    } catch (const SQLite::Exception& e) {
      // Masking to the low byte keeps the primary result code, so extended busy codes retry too;
      // any other error, or busy past the deadline, goes up to OpenDataAccess.
      if ((e.getErrorCode() & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) throw;
    }
    // With the default 5000 ms this gives at most about 500 tries.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The schema of a new database. An existing file is never altered: it may come from an older
// installation, and the upload manager may have it open.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS LocalGoods (WorkId TEXT, productId INTEGER, saveName TEXT, GoodType INTEGER, "
    "productName TEXT, lastEditTime TEXT, ProdArgs TEXT, Price REAL, pic BLOB);"
    "CREATE UNIQUE INDEX IF NOT EXISTS LocalGoodsWorkId ON LocalGoods (WorkId);"
    "CREATE TABLE IF NOT EXISTS Card (WorkId TEXT, ServerWorkId TEXT, RARID TEXT, saveName TEXT, GoodType INTEGER, "
    "State INTEGER, lastEditTime TEXT, uploadflag INTEGER);"
    "CREATE UNIQUE INDEX IF NOT EXISTS CardRARID ON Card (RARID);";

constexpr const char* kLocalGoodsColumns =
    "SELECT WorkId, productId, saveName, GoodType, productName, lastEditTime, ProdArgs, Price, pic FROM LocalGoods";
constexpr const char* kCardColumns =
    "SELECT WorkId, ServerWorkId, RARID, saveName, GoodType, State, lastEditTime, uploadflag FROM Card";

// The zero-padded year-to-second form sorts as text in time order, which the lastEditTime ordering
// in ListWorks depends on.
std::string LocalNow() { return FormatLocalTime("%Y-%m-%d %H:%M:%S", std::chrono::system_clock::now()); }

std::string TextOf(const SQLite::Column& column) { return column.isNull() ? std::string() : column.getString(); }

LocalGoodRow ReadLocalGood(SQLite::Statement& query) {
  LocalGoodRow row;
  row.WorkId = TextOf(query.getColumn(0));
  row.productId = query.getColumn(1).getInt();
  row.saveName = TextOf(query.getColumn(2));
  row.GoodType = query.getColumn(3).getInt();
  row.productName = TextOf(query.getColumn(4));
  row.lastEditTime = TextOf(query.getColumn(5));
  row.ProdArgs = TextOf(query.getColumn(6));
  row.Price = query.getColumn(7).getDouble();
  const SQLite::Column pic = query.getColumn(8);
  // Copied by byte count, so zero bytes inside the bitmap survive; a NULL pic leaves the field
  // empty.
  if (!pic.isNull()) row.pic.assign(static_cast<const char*>(pic.getBlob()), pic.getBytes());
  return row;
}

CardRow ReadCard(SQLite::Statement& query) {
  CardRow row;
  row.WorkId = TextOf(query.getColumn(0));
  row.ServerWorkId = TextOf(query.getColumn(1));
  row.RARID = TextOf(query.getColumn(2));
  row.saveName = TextOf(query.getColumn(3));
  row.GoodType = query.getColumn(4).getInt();
  row.State = query.getColumn(5).getInt();
  row.lastEditTime = TextOf(query.getColumn(6));
  row.uploadflag = query.getColumn(7).getInt();
  return row;
}

// Each condition starts with a space so it can be appended to kCardColumns; All adds none.
const char* CardCondition(CardSelection selection) {
  switch (selection) {
    case CardSelection::All: return "";
    case CardSelection::Cart: return " WHERE uploadflag > -2";
    case CardSelection::NotUploaded: return " WHERE State <> 1";
    case CardSelection::TaskList: return " WHERE (State <> 1) AND (uploadflag > -2)";
    case CardSelection::CanUpload: return " WHERE uploadflag = -1";
    case CardSelection::AutoUpload: return " WHERE (uploadflag > -2) AND (uploadflag < 10) AND (State <> 1)";
  }
  return "";
}

// The work id names the cover files in the work folder: nothing else may.
bool IsPng(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }

// Runs `statements` on the open database: a closed database or a failing statement becomes the
// error text, so every read and write reports the same way.
template <class Statements>
bool WithDatabase(SQLite::Database* db, std::string& errorMsg, Statements&& statements) {
  if (!db) {
    errorMsg = "the local database is not open";
    return false;
  }
  try {
    // A false from the lambda itself passes through with the message the lambda set, as FindWork
    // and FindCard use.
    return statements();
  } catch (const std::exception& e) {
    errorMsg = e.what();
    return false;
  }
}

// A cart entry as (re)saved: not yet uploaded, and waiting to be queued.
CardRow NewCardRow(const std::string& serverWorkId, const std::string& rarid, const TWorkInfo& work, int32_t goodType) {
  // With State 0 and uploadflag -2, which fails "uploadflag > -2" and "= -1", a saved entry
  // matches only the All and NotUploaded views.
  CardRow row;
  row.ServerWorkId = serverWorkId;
  row.RARID = rarid;
  row.WorkId = work.workid.Text();
  row.saveName = work.saveBookName;
  row.GoodType = goodType;
  row.State = 0;
  row.lastEditTime = LocalNow();
  row.uploadflag = kUploadFlagNotQueued;
  return row;
}

}  // namespace

// info is held by reference and must outlive this object; log, ports and options are copies.
TMainData::TMainData(const TGlobalInfo& info, const DayLog& log, const MessagePorts& ports, MainDataOptions options)
    : info(info), log(log), ports(ports), options(options) {}

// Defined here, where SQLite::Database is a complete type, so the unique_ptr can delete it.
TMainData::~TMainData() = default;

std::string TMainData::DatabasePath(const TGlobalInfo& info) { return info.Folders().data + kDatabaseFile; }

void TMainData::DataModuleCreate() {
  std::string errorMsg;
  // When opening fails, the views are skipped and errorMsg already holds the open error.
  if (OpenDataAccess(errorMsg)) {
    // The client's three views, opened once so that a broken table shows at start.
    const std::string views[] = {std::string(kCardColumns) + CardCondition(CardSelection::Cart),
                                 kLocalGoodsColumns,
                                 std::string(kCardColumns) + CardCondition(CardSelection::NotUploaded)};
    for (const std::string& sql : views) {
      try {
        SQLite::Statement query(*db, sql);
        // Preparing fails on a missing table or column; one step reads the first row, which is
        // discarded.
        query.executeStep();
      } catch (const std::exception& e) {
        errorMsg = e.what();
        break;
      }
    }
  }
  if (!errorMsg.empty()) ShowWarning(ports, errorMsg);
  // The dataset and fill flags are reset whether or not the database opened.
  cdsProdsInfo.Clear();
  HasAppendGoodsInfo = false;
  IsAppending = false;
  preparing = false;
  replacedWhileFilling = false;
}

bool TMainData::OpenDataAccess(std::string& errorMsg) {
  // Dropped first, so a failed reopen leaves IsOpen false instead of keeping the old connection.
  db.reset();
  const std::string path = DatabasePath(info);
  try {
    // Only for a missing file: the folder created is data plus "Data", the folder part of
    // kDatabaseFile.
    if (!FileExists(path) && !EnsureFolder(info.Folders().data + "Data"))
      throw std::runtime_error("cannot create the folder of " + path);
    // The busy timeout given here makes every statement wait that long for the other process's
    // lock before failing.
    auto opened = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE,
                                                     options.busyTimeoutMs);
    // A read-write open falls back to read-only on a write-protected file, so this is checked here
    // rather than failing at the first write.
    if (sqlite3_db_readonly(opened->getHandle(), "main") == 1)
      throw std::runtime_error("the database file is read-only: " + path);
    TurnOnWriteAheadLog(*opened, options.busyTimeoutMs);
    // A database without any table is one this client (or the other process, a moment ago)
    // has just created: it gets the tables, under the write lock so that only one does it.
    // A file with tables is used as it is.
    auto isEmpty = [&] { return opened->execAndGet("SELECT count(*) FROM sqlite_master").getInt() == 0; };
    if (isEmpty()) {
      // The count outside the lock skips the transaction for a used file; the count inside, under
      // the write lock, catches tables the other process created in between. An exception before
      // commit leaves the transaction to roll back.
      SQLite::Transaction create(*opened, SQLite::TransactionBehavior::IMMEDIATE);
      if (isEmpty()) opened->exec(kCreateSchema);
      create.commit();
    }
    // Set only after every step succeeded, so IsOpen never reports a half-checked connection.
    db = std::move(opened);
    return true;
  } catch (const std::exception& e) {
    errorMsg = std::string(kOpenDataErrorPrefix) + e.what();
    return false;
  }
}

std::string TMainData::CoverBitmap(const TWorkInfo& work, const std::string& base64Image, bool& made) {
  // made stays false on every failure path, where the result is an empty string.
  made = false;
  std::string bytes, errorMsg;
  if (!DecodeBase64(base64Image, bytes, errorMsg) || !IsPng(bytes)) {
    WriteLog(log, "SaveLocalGood: the cover of work " + work.workid.Text() + " is not a PNG picture in Base64 text" +
                      (errorMsg.empty() ? "" : ": " + errorMsg));
    return "";
  }
  // Separators are normalized and a trailing slash ensured so file names can be appended directly.
  const std::string folder = WithTrailingSlash(NormalizeSeparators(work.userWorkRoot));
  const std::string pngPath = folder + work.workid.Text() + ".png";
  // Order: the Base64 text with a UTF-8 byte-order mark, then the decoded PNG named by the work
  // id; either failure is logged and ends without picture.
  if (!WriteFileAtomically(folder + kCoverTextFileName, std::string(kUtf8Bom) + base64Image, errorMsg) ||
      !WriteFileAtomically(pngPath, bytes, errorMsg)) {
    WriteLog(log, "SaveLocalGood: " + errorMsg);
    return "";
  }
  std::string bmp;
  BitmapOptions bitmap;
  bitmap.format = images::ImageFormat::Png;
  bitmap.thumbnail = true;
  bitmap.limits = options.limits;
  // The stored pic is a thumbnail bitmap read back from the written PNG, within options.limits.
  if (!ImageFileToBitmap(log, pngPath, bitmap, bmp, errorMsg)) {
    WriteLog(log, "SaveLocalGood: " + errorMsg);
    return "";
  }
  made = true;
  return bmp;
}

bool TMainData::SaveLocalGood(const TWorkInfo& work, const TBook& book, const std::string& Base64Image,
                              std::string& errorMsg) {
  LocalGoodRow row;
  row.WorkId = work.workid.Text();
  row.productId = work.productinfo.prod_id;
  row.saveName = work.saveBookName;
  // A work type of 0 falls back to the book's type.
  row.GoodType = work.GoodType != 0 ? work.GoodType : book.BookType;
  row.productName = book.BookTitle;
  row.lastEditTime = LocalNow();
  row.ProdArgs = work.ProdArgs;
  row.Price = work.price;
  bool withPic = false;
  // No cover text leaves withPic false, so an update keeps the row's old picture.
  if (!Base64Image.empty()) row.pic = CoverBitmap(work, Base64Image, withPic);
  return WriteLocalGood(row, withPic, errorMsg);
}

bool TMainData::SavePhotoGood(const TWorkInfo& work, const std::string& CoverImgFullPath, std::string& errorMsg) {
  LocalGoodRow row;
  row.WorkId = work.workid.Text();
  row.saveName = work.saveBookName;
  // Unlike SaveLocalGood, the type is taken as is and productId stays 0.
  row.GoodType = work.GoodType;
  row.productName = kPhotoProductName;
  row.lastEditTime = LocalNow();
  row.ProdArgs = work.ProdArgs;
  row.Price = work.price;
  BitmapOptions bitmap;
  bitmap.thumbnail = true;
  bitmap.limits = options.limits;
  std::string pictureError;  // a work without its picture is still saved
  // A failed picture is only logged; withPic false keeps any existing picture on update and
  // inserts NULL.
  const bool withPic = ImageFileToBitmap(log, CoverImgFullPath, bitmap, row.pic, pictureError);
  if (!withPic) WriteLog(log, "SavePhotoGood: " + pictureError);
  return WriteLocalGood(row, withPic, errorMsg);
}

bool TMainData::WriteLocalGood(const LocalGoodRow& row, bool withPic, std::string& errorMsg) {
  return WithDatabase(db.get(), errorMsg, [&] {
    // Immediate: the row is looked up and written under one write lock, so the other process
    // cannot insert the same work in between.
    SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
    // The form without picture leaves pic out, which is how a resave without cover keeps the
    // stored one.
    SQLite::Statement update(*db, withPic ? "UPDATE LocalGoods SET WorkId=?1, productId=?2, saveName=?3, GoodType=?4, "
                                            "productName=?5, lastEditTime=?6, ProdArgs=?7, Price=?8, pic=?9 WHERE WorkId=?1"
                                          : "UPDATE LocalGoods SET WorkId=?1, productId=?2, saveName=?3, GoodType=?4, "
                                            "productName=?5, lastEditTime=?6, ProdArgs=?7, Price=?8 WHERE WorkId=?1");
    // Numbered parameters bind by number, so the same bindAll serves both the update and the
    // insert.
    auto bindAll = [&](SQLite::Statement& statement) {
      statement.bind(1, row.WorkId);
      statement.bind(2, row.productId);
      statement.bind(3, row.saveName);
      statement.bind(4, row.GoodType);
      statement.bind(5, row.productName);
      statement.bind(6, row.lastEditTime);
      statement.bind(7, row.ProdArgs);
      statement.bind(8, row.Price);
      if (withPic)
        statement.bind(9, row.pic.data(), static_cast<int>(row.pic.size()));
      else if (statement.getBindParameterCount() >= 9)
        statement.bind(9);  // NULL
    };
    bindAll(update);
    // exec returns the changed row count; 0 means no row has this WorkId, so one is inserted.
    if (update.exec() == 0) {
      SQLite::Statement insert(*db, "INSERT INTO LocalGoods (WorkId, productId, saveName, GoodType, productName, "
                                    "lastEditTime, ProdArgs, Price, pic) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
      bindAll(insert);
      insert.exec();
    }
    transaction.commit();
    return true;
  });
}

bool TMainData::SaveLocalCard(const std::string& ServerWorkId, const std::string& RARID, const TWorkInfo& work,
                              const TBook& book, std::string& errorMsg) {
  return WriteCard(NewCardRow(ServerWorkId, RARID, work, book.BookType), errorMsg);
}

bool TMainData::SavePrintingLocalCard(const std::string& ServerWorkId, const std::string& RARID, const TWorkInfo& work,
                                      std::string& errorMsg) {
  return WriteCard(NewCardRow(ServerWorkId, RARID, work, work.GoodType), errorMsg);
}

bool TMainData::WriteCard(const CardRow& row, std::string& errorMsg) {
  return WithDatabase(db.get(), errorMsg, [&] {
    SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
    auto bindAll = [&](SQLite::Statement& statement) {
      statement.bind(1, row.ServerWorkId);
      statement.bind(2, row.RARID);
      statement.bind(3, row.WorkId);
      statement.bind(4, row.saveName);
      statement.bind(5, row.GoodType);
      statement.bind(6, row.State);
      statement.bind(7, row.lastEditTime);
      statement.bind(8, row.uploadflag);
    };
    // Keyed by RARID (?2): the update also rewrites WorkId and ServerWorkId of the existing entry,
    // and its rowid, hence its ListCards position, stays.
    SQLite::Statement update(*db, "UPDATE Card SET ServerWorkId=?1, RARID=?2, WorkId=?3, saveName=?4, GoodType=?5, "
                                  "State=?6, lastEditTime=?7, uploadflag=?8 WHERE RARID=?2");
    bindAll(update);
    if (update.exec() == 0) {
      SQLite::Statement insert(*db, "INSERT INTO Card (ServerWorkId, RARID, WorkId, saveName, GoodType, State, "
                                    "lastEditTime, uploadflag) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
      bindAll(insert);
      insert.exec();
    }
    transaction.commit();
    return true;
  });
}

// Binds the number first, then the texts, so the SQL's numeric placeholder must come first:
// "uploadflag = ? WHERE RARID = ?" binds 1 to the flag, 2 to the RARID. A single statement commits
// on its own; matching no row still returns true.
bool TMainData::ExecuteUpdate(const char* sql, const std::vector<std::string>& texts, std::optional<int> number,
                              std::string& errorMsg) {
  return WithDatabase(db.get(), errorMsg, [&] {
    SQLite::Statement statement(*db, sql);
    int index = 1;
    if (number) statement.bind(index++, *number);
    for (const std::string& text : texts) statement.bind(index++, text);
    statement.exec();
    return true;
  });
}

bool TMainData::DeleteWork(const std::string& workId, std::string& errorMsg) {
  // Removes only the LocalGoods row; Card entries of the work are left.
  return ExecuteUpdate("DELETE FROM LocalGoods WHERE WorkId = ?", {workId}, std::nullopt, errorMsg);
}

void TMainData::ServerWorkUploadFlagAdd(const std::string& ServerWorkId) {
  std::string errorMsg;
  // Adds 1 to every Card row with this server work id, so -1 becomes 0.
  if (!ExecuteUpdate("UPDATE Card SET uploadflag = uploadflag + 1 WHERE ServerWorkId = ?", {ServerWorkId},
                     std::nullopt, errorMsg))
    WriteLog(log, "ServerWorkUploadFlagAdd: " + errorMsg);
}

void TMainData::SetServerWorkUploadFlag(const std::string& ServerWorkId, int uploadflag) {
  std::string errorMsg;
  if (!ExecuteUpdate("UPDATE Card SET uploadflag = ? WHERE ServerWorkId = ?", {ServerWorkId}, uploadflag, errorMsg))
    WriteLog(log, "SetServerWorkUploadFlag: " + errorMsg);
}

void TMainData::SetCardUploadFlag(const std::string& RARID, int uploadflag) {
  std::string errorMsg;
  if (!ExecuteUpdate("UPDATE Card SET uploadflag = ? WHERE RARID = ?", {RARID}, uploadflag, errorMsg))
    WriteLog(log, "SetCardUploadFlag: " + errorMsg);
}

void TMainData::SetUploadState(const std::string& RARID, int State) {
  std::string errorMsg;
  if (!ExecuteUpdate("UPDATE Card SET State = ? WHERE RARID = ?", {RARID}, State, errorMsg))
    WriteLog(log, "SetUploadState: " + errorMsg);
}

bool TMainData::TakeOverUploadTask(const std::string& ServerWorkId, std::string& errorMsg) {
  // 0 takes the entry out of CanUpload (-1) while keeping it in Cart, and in TaskList and
  // AutoUpload while State is not 1.
  return ExecuteUpdate("UPDATE Card SET uploadflag = 0 WHERE ServerWorkId = ?", {ServerWorkId}, std::nullopt, errorMsg);
}

bool TMainData::ListWorks(const WorksQuery& query, std::vector<LocalGoodRow>& rows, std::string& errorMsg) {
  std::string sql = kLocalGoodsColumns;
  // Listed drops rows with a negative GoodType; OfType binds goodType as the only parameter.
  if (query.filter == WorksQuery::Filter::Listed) sql += " WHERE GoodType > -1";
  if (query.filter == WorksQuery::Filter::OfType) sql += " WHERE GoodType = ?";
  // Equal times keep the order the rows were written in.
  sql += query.ascending ? " ORDER BY lastEditTime ASC, rowid ASC" : " ORDER BY lastEditTime DESC, rowid DESC";
  return WithDatabase(db.get(), errorMsg, [&] {
    SQLite::Statement statement(*db, sql);
    if (query.filter == WorksQuery::Filter::OfType) statement.bind(1, query.goodType);
    std::vector<LocalGoodRow> result;
    while (statement.executeStep()) result.push_back(ReadLocalGood(statement));
    // rows is replaced only after every row was read; on an error it keeps its old contents.
    rows = std::move(result);
    return true;
  });
}

bool TMainData::FindWork(const std::string& workId, LocalGoodRow& row, std::string& errorMsg) {
  return WithDatabase(db.get(), errorMsg, [&] {
    SQLite::Statement statement(*db, std::string(kLocalGoodsColumns) + " WHERE WorkId = ?");
    statement.bind(1, workId);
    if (!statement.executeStep()) {
      errorMsg = "no local work " + workId;
      return false;
    }
    row = ReadLocalGood(statement);
    return true;
  });
}

bool TMainData::ListCards(CardSelection selection, std::vector<CardRow>& rows, std::string& errorMsg) {
  return WithDatabase(db.get(), errorMsg, [&] {
    // Ordered by rowid, the insertion order, which updates in WriteCard do not change.
    SQLite::Statement statement(*db, std::string(kCardColumns) + CardCondition(selection) + " ORDER BY rowid");
    std::vector<CardRow> result;
    while (statement.executeStep()) result.push_back(ReadCard(statement));
    rows = std::move(result);
    return true;
  });
}

bool TMainData::FindCard(const std::string& RARID, CardRow& row, std::string& errorMsg) {
  return WithDatabase(db.get(), errorMsg, [&] {
    SQLite::Statement statement(*db, std::string(kCardColumns) + " WHERE RARID = ?");
    statement.bind(1, RARID);
    if (!statement.executeStep()) {
      errorMsg = "no cart entry " + RARID;
      return false;
    }
    row = ReadCard(statement);
    return true;
  });
}

void TMainData::ApppendGoodsInfo(std::shared_ptr<const TProductsInfo> catalogue, int typeId,
                                 const FillProgress& progress) {
  // Returns at once while a fill runs, when the dataset is current, or without a catalogue;
  // progress.close is not called then.
  if (IsAppending || HasAppendGoodsInfo || !catalogue) return;
  IsAppending = true;
  replacedWhileFilling = false;
  // Clears IsAppending whenever the function leaves, also when Fill throws, so a failed fill does
  // not block later ones.
  struct ClearAppending {
    bool& flag;
    ~ClearAppending() { flag = false; }
  } clearAppending{IsAppending};
  // While Fill runs, Filling() is true, so CatalogueReplaced sets replacedWhileFilling as well as
  // clearing the current flag.
  cdsProdsInfo.Fill(FillSource{info, log, options.limits}, *catalogue, progress);
  GoodsFilter typeOnly;
  typeOnly.typeId = typeId;
  cdsProdsInfo.FilterGoods(typeOnly);
  // Current only when no replacement came during the fill; a fill that threw leaves it false.
  HasAppendGoodsInfo = !replacedWhileFilling;
  if (progress.close) progress.close();
}

TMainData::FillOutcome TMainData::FillForCategory(std::shared_ptr<const TProductsInfo> catalogue, int typeId,
                                                  const std::function<void()>& prepare,
                                                  const FillProgress& progress) {
  // A nested call, such as from a category picked while prepare runs the event loop, returns Busy.
  if (Filling()) return FillOutcome::Busy;
  if (HasAppendGoodsInfo || !catalogue) return FillOutcome::Filled;
  replacedWhileFilling = false;
  {
    // preparing makes Filling() true during prepare; the guard clears it on leaving the block,
    // even when prepare throws.
    preparing = true;
    struct ClearPreparing {
      bool& flag;
      ~ClearPreparing() { flag = false; }
    } clearPreparing{preparing};
    if (prepare) prepare();
  }
  // A replacement during prepare skips filling the now old catalogue; ApppendGoodsInfo can still
  // set the flag itself.
  if (!replacedWhileFilling) ApppendGoodsInfo(std::move(catalogue), typeId, progress);
  const bool replaced = replacedWhileFilling;
  replacedWhileFilling = false;
  return replaced ? FillOutcome::Replaced : FillOutcome::Filled;
}

void TMainData::CatalogueReplaced() {
  // Always marks the dataset stale; only a running fill is told to end Replaced.
  HasAppendGoodsInfo = false;
  if (Filling()) replacedWhileFilling = true;
}

}  // namespace albumist
