/*
 * Keeps the shop's accounts, one-time login texts, tickets, works and received photos in one
 * SQLite database guarded by a single mutex. Open must succeed before any other method is called,
 * because every other method dereferences the connection that Open creates. Each method holds the
 * mutex across all of its statements, so calls from several threads run one after another. A
 * work's photo-name list is stored as one newline-joined text column, written by JoinLines and
 * read back by SplitLines. Onces are stamped with integer seconds since the epoch, while tickets,
 * works and photos carry local-time text stamps from NowText.
 */
#include "shopstore.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <SQLiteCpp/VariadicBind.h>

#include <chrono>
#include <ctime>

#include "foundation/digest.h"
#include "foundation/textutils.h"

namespace albumist::shopd {

namespace {

// Ten minutes. IssueOnce purges onces older than this and PendingOnces filters them out by the
// same age. For example, a once issued at second 5000 is still pending at second 5600 and gone
// from second 5601.
constexpr int64_t kOnceLifetimeSeconds = 600;
// Works start at a four-digit number so that ids look like a shop's and never collide with
// the client's refusal codes.
constexpr int64_t kFirstWorkId = 1000;

// Whole seconds since the epoch by the system clock. The onces table stores and compares these
// integers.
int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Puts a newline between items and none after the last one, so {"a.jpg","b.jpg"} gives
// "a.jpg\nb.jpg" and an empty list gives an empty text.
std::string JoinLines(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) {
    if (!text.empty()) text += "\n";
    text += item;
  }
  return text;
}

// Reverses JoinLines. Empty pieces are dropped, so an empty column gives an empty list.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> items;
  for (auto& item : albumist::Split(text, '\n'))
    if (!item.empty()) items.push_back(item);
  return items;
}

}  // namespace

// localtime_r fills the caller's own struct rather than a shared static one, which matters because
// worker threads call this concurrently. The 19-character result fits the 32-byte buffer.
std::string NowText() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

// Defaulted here, where SQLite::Database is a complete type, because unique_ptr needs the full
// type to delete it and the header only forward-declares it.
ShopStore::ShopStore() = default;
ShopStore::~ShopStore() = default;

// Every table is created with IF NOT EXISTS, so opening an existing file leaves its rows
// untouched. On any SQLite exception it fills errorMsg, drops the connection and returns false.
bool ShopStore::Open(const std::string& file, std::string& errorMsg) {
  std::lock_guard lock(mutex);
  try {
    db = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // A statement waits up to 5000 ms for a lock held by another connection before failing as
    // busy.
    db->setBusyTimeout(5000);
    // Write-ahead logging lets readers proceed while a write is in progress.
    db->exec("PRAGMA journal_mode=WAL");
    // COLLATE NOCASE makes the UNIQUE check and every `email = ?` lookup ignore ASCII case, so
    // differently cased spellings of one address find the same account.
    db->exec(
        "CREATE TABLE IF NOT EXISTS users ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " email TEXT NOT NULL UNIQUE COLLATE NOCASE,"
        " nickname TEXT NOT NULL DEFAULT '', qq TEXT NOT NULL DEFAULT '', scid INTEGER NOT NULL DEFAULT 0,"
        " password_hash TEXT NOT NULL, upload_account TEXT NOT NULL DEFAULT '',"
        " upload_pass TEXT NOT NULL DEFAULT '', created TEXT NOT NULL)");
    // issued is an integer of epoch seconds, unlike the text stamps in the other tables, so the
    // purge and pending checks compare numbers.
    db->exec(
        "CREATE TABLE IF NOT EXISTS onces (once TEXT PRIMARY KEY, remote TEXT NOT NULL, issued INTEGER NOT NULL)");
    db->exec(
        "CREATE TABLE IF NOT EXISTS tickets (ticket TEXT PRIMARY KEY, user_id INTEGER NOT NULL,"
        " issued TEXT NOT NULL)");
    // AUTOINCREMENT makes SQLite record the highest id in sqlite_sequence and never reuse an id.
    // The seeding below depends on that.
    db->exec(
        "CREATE TABLE IF NOT EXISTS works ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL, kind TEXT NOT NULL,"
        " title TEXT NOT NULL DEFAULT '', book_type INTEGER NOT NULL DEFAULT 0,"
        " page_count INTEGER NOT NULL DEFAULT 0, print_count INTEGER NOT NULL DEFAULT 0,"
        " photo_names TEXT NOT NULL DEFAULT '', payload TEXT NOT NULL DEFAULT '',"
        " cover TEXT NOT NULL DEFAULT '', state TEXT NOT NULL,"
        " receiver TEXT NOT NULL DEFAULT '', post_code TEXT NOT NULL DEFAULT '',"
        " phone TEXT NOT NULL DEFAULT '', remark TEXT NOT NULL DEFAULT '',"
        " created TEXT NOT NULL, completed TEXT NOT NULL DEFAULT '')");
    // A photo is identified by user, store pattern and file id together. RecordPhoto's INSERT OR
    // REPLACE overwrites the row when the same triple arrives again.
    db->exec(
        "CREATE TABLE IF NOT EXISTS photos (user TEXT NOT NULL, store_pattern TEXT NOT NULL,"
        " file_id TEXT NOT NULL, path TEXT NOT NULL, size INTEGER NOT NULL, received TEXT NOT NULL,"
        " PRIMARY KEY (user, store_pattern, file_id))");
    // sqlite_sequence has no works row until the first AUTOINCREMENT insert. Seeding the row with
    // 999 makes the first work get id 1000. Reopening an existing database finds the row and
    // leaves it alone.
    SQLite::Statement seq(*db, "SELECT COUNT(*) FROM sqlite_sequence WHERE name = 'works'");
    if (seq.executeStep() && seq.getColumn(0).getInt() == 0) {
      SQLite::Statement start(*db, "INSERT INTO sqlite_sequence (name, seq) VALUES ('works', ?)");
      start.bind(1, static_cast<int64_t>(kFirstWorkId - 1));
      start.exec();
    }
    return true;
  } catch (const std::exception& e) {
    errorMsg = std::string("cannot open the shop database ") + file + ": " + e.what();
    db.reset();
    return false;
  }
}

// Checks the e-mail first, so a taken address yields nullopt with a reason text instead of an
// exception from the UNIQUE constraint. Both steps run under the mutex, so no other call on this
// store can insert in between. An empty created stamp becomes NowText. Returns the new rowid.
std::optional<int64_t> ShopStore::AddUser(const UserRecord& user, std::string& errorMsg) {
  std::lock_guard lock(mutex);
  SQLite::Statement exists(*db, "SELECT id FROM users WHERE email = ?");
  exists.bind(1, user.email);
  if (exists.executeStep()) {
    errorMsg = "该邮箱已被注册";
    return std::nullopt;
  }
  SQLite::Statement insert(*db,
                           "INSERT INTO users (email, nickname, qq, scid, password_hash, upload_account, "
                           "upload_pass, created) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  SQLite::bind(insert, user.email, user.nickName, user.qq, user.scid, user.passwordHash, user.uploadAccount,
               user.uploadPass, user.created.empty() ? NowText() : user.created);
  insert.exec();
  return db->getLastInsertRowid();
}

namespace {
// The column indices follow the order of kUserColumns; change both together.
UserRecord ReadUser(SQLite::Statement& q) {
  UserRecord u;
  u.id = q.getColumn(0).getInt64();
  u.email = q.getColumn(1).getString();
  u.nickName = q.getColumn(2).getString();
  u.qq = q.getColumn(3).getString();
  u.scid = q.getColumn(4).getInt();
  u.passwordHash = q.getColumn(5).getString();
  u.uploadAccount = q.getColumn(6).getString();
  u.uploadPass = q.getColumn(7).getString();
  u.created = q.getColumn(8).getString();
  return u;
}
// Ends in a space so that callers can append a WHERE clause directly.
constexpr const char* kUserColumns =
    "SELECT id, email, nickname, qq, scid, password_hash, upload_account, upload_pass, created FROM users ";
}  // namespace

std::optional<UserRecord> ShopStore::UserByEmail(const std::string& email) {
  std::lock_guard lock(mutex);
  SQLite::Statement q(*db, std::string(kUserColumns) + "WHERE email = ?");
  q.bind(1, email);
  // Returns nullopt when no row matches.
  if (!q.executeStep()) return std::nullopt;
  return ReadUser(q);
}

std::optional<UserRecord> ShopStore::UserById(int64_t id) {
  std::lock_guard lock(mutex);
  SQLite::Statement q(*db, std::string(kUserColumns) + "WHERE id = ?");
  q.bind(1, id);
  if (!q.executeStep()) return std::nullopt;
  return ReadUser(q);
}

// True only when exactly one row changed, which means the id existed.
bool ShopStore::SetPasswordHash(int64_t userId, const std::string& hash) {
  std::lock_guard lock(mutex);
  SQLite::Statement q(*db, "UPDATE users SET password_hash = ? WHERE id = ?");
  q.bind(1, hash);
  q.bind(2, userId);
  return q.exec() == 1;
}

int64_t ShopStore::UserCount() {
  std::lock_guard lock(mutex);
  return db->execAndGet("SELECT COUNT(*) FROM users").getInt64();
}

// The GUID is made and lower-cased before the lock is taken. Each issue first deletes expired
// onces for every remote, so the table is pruned only when new onces are issued.
std::string ShopStore::IssueOnce(const std::string& remote) {
  std::string once = albumist::ToLowerAscii(NewGuidKey());
  std::lock_guard lock(mutex);
  SQLite::Statement purge(*db, "DELETE FROM onces WHERE issued < ?");
  purge.bind(1, NowSeconds() - kOnceLifetimeSeconds);
  purge.exec();
  SQLite::Statement q(*db, "INSERT INTO onces (once, remote, issued) VALUES (?, ?, ?)");
  q.bind(1, once);
  q.bind(2, remote);
  q.bind(3, NowSeconds());
  q.exec();
  return once;
}

// Newest first. Expired onces are excluded by the issued filter even if no purge has removed them
// yet. An address with no pending onces gets an empty list.
std::vector<std::string> ShopStore::PendingOnces(const std::string& remote) {
  std::lock_guard lock(mutex);
  SQLite::Statement q(*db, "SELECT once FROM onces WHERE remote = ? AND issued >= ? ORDER BY issued DESC");
  q.bind(1, remote);
  q.bind(2, NowSeconds() - kOnceLifetimeSeconds);
  std::vector<std::string> onces;
  while (q.executeStep()) onces.push_back(q.getColumn(0).getString());
  return onces;
}

// Deletes regardless of age or remote. Returns true only if the row existed, so a second call with
// the same once returns false.
bool ShopStore::ConsumeOnce(const std::string& once) {
  std::lock_guard lock(mutex);
  SQLite::Statement q(*db, "DELETE FROM onces WHERE once = ?");
  q.bind(1, once);
  return q.exec() == 1;
}

// Unlike onces, the ticket keeps NewGuidKey's case. Its issued stamp is local-time text that
// UserOfTicket never reads.
std::string ShopStore::IssueTicket(int64_t userId) {
  std::string ticket = NewGuidKey();
  std::lock_guard lock(mutex);
  SQLite::Statement q(*db, "INSERT INTO tickets (ticket, user_id, issued) VALUES (?, ?, ?)");
  q.bind(1, ticket);
  q.bind(2, userId);
  q.bind(3, NowText());
  q.exec();
  return ticket;
}

std::optional<int64_t> ShopStore::UserOfTicket(const std::string& ticket) {
  // An empty ticket, such as from a missing cookie, returns nullopt without touching the database.
  if (ticket.empty()) return std::nullopt;
  std::lock_guard lock(mutex);
  SQLite::Statement q(*db, "SELECT user_id FROM tickets WHERE ticket = ?");
  q.bind(1, ticket);
  if (!q.executeStep()) return std::nullopt;
  return q.getColumn(0).getInt64();
}

// The id and completed fields of w are ignored. The id comes from the AUTOINCREMENT sequence, and
// completed keeps its empty default. An empty created stamp becomes now.
int64_t ShopStore::AddWork(const WorkRecord& w) {
  std::lock_guard lock(mutex);
  SQLite::Statement q(*db,
                      "INSERT INTO works (user_id, kind, title, book_type, page_count, print_count, photo_names,"
                      " payload, cover, state, receiver, post_code, phone, remark, created)"
                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  SQLite::bind(q, w.userId, w.kind, w.title, w.bookType, w.pageCount, w.printCount, JoinLines(w.photoNames),
               w.payloadXml, w.coverFile, w.state, w.receiver, w.postCode, w.phone, w.remark,
               w.created.empty() ? NowText() : w.created);
  q.exec();
  return db->getLastInsertRowid();
}

namespace {
// The column order must match the indices that ReadWork reads.
constexpr const char* kWorkColumns =
    "SELECT id, user_id, kind, title, book_type, page_count, print_count, photo_names, payload, cover, state,"
    " receiver, post_code, phone, remark, created, completed FROM works ";

WorkRecord ReadWork(SQLite::Statement& q) {
  WorkRecord w;
  w.id = q.getColumn(0).getInt64();
  w.userId = q.getColumn(1).getInt64();
  w.kind = q.getColumn(2).getString();
  w.title = q.getColumn(3).getString();
  w.bookType = q.getColumn(4).getInt();
  w.pageCount = q.getColumn(5).getInt();
  w.printCount = q.getColumn(6).getInt();
  w.photoNames = SplitLines(q.getColumn(7).getString());
  w.payloadXml = q.getColumn(8).getString();
  w.coverFile = q.getColumn(9).getString();
  w.state = q.getColumn(10).getString();
  w.receiver = q.getColumn(11).getString();
  w.postCode = q.getColumn(12).getString();
  w.phone = q.getColumn(13).getString();
  w.remark = q.getColumn(14).getString();
  w.created = q.getColumn(15).getString();
  w.completed = q.getColumn(16).getString();
  return w;
}
}  // namespace

std::optional<WorkRecord> ShopStore::WorkById(int64_t id) {
  std::lock_guard lock(mutex);
  SQLite::Statement q(*db, std::string(kWorkColumns) + "WHERE id = ?");
  q.bind(1, id);
  if (!q.executeStep()) return std::nullopt;
  return ReadWork(q);
}

std::vector<WorkRecord> ShopStore::WorksOfUser(int64_t userId, const std::string& state) {
  std::lock_guard lock(mutex);
  // The state is bound twice. An empty state makes `? = ''` true and returns every work of the
  // user; any other state returns only works in that state. Newest id first.
  SQLite::Statement q(*db, std::string(kWorkColumns) + "WHERE user_id = ? AND (? = '' OR state = ?) ORDER BY id DESC");
  q.bind(1, userId);
  q.bind(2, state);
  q.bind(3, state);
  std::vector<WorkRecord> works;
  while (q.executeStep()) works.push_back(ReadWork(q));
  return works;
}

bool ShopStore::SetWorkState(int64_t id, const std::string& state) {
  std::lock_guard lock(mutex);
  // Stamps completed with the current time on every state change, not only the final one. Returns
  // true when the id exists.
  SQLite::Statement q(*db, "UPDATE works SET state = ?, completed = ? WHERE id = ?");
  q.bind(1, state);
  q.bind(2, NowText());
  q.bind(3, id);
  return q.exec() == 1;
}

bool ShopStore::SetCover(int64_t id, const std::string& coverFile) {
  std::lock_guard lock(mutex);
  SQLite::Statement q(*db, "UPDATE works SET cover = ? WHERE id = ?");
  q.bind(1, coverFile);
  q.bind(2, id);
  return q.exec() == 1;
}

bool ShopStore::RemoveFromCart(int64_t id, int64_t userId) {
  std::lock_guard lock(mutex);
  // Moves a work back to 'saved' only if it belongs to userId and is still in the cart ('cart' or
  // 'uploaded'). Another user's work, an ordered work or an unknown id gives false.
  SQLite::Statement q(*db, "UPDATE works SET state = 'saved' WHERE id = ? AND user_id = ? AND state IN ('cart', 'uploaded')");
  q.bind(1, id);
  q.bind(2, userId);
  return q.exec() == 1;
}

// Replaces any row with the same user, pattern and file id. An empty received stamp becomes now.
void ShopStore::RecordPhoto(const PhotoRecord& p) {
  std::lock_guard lock(mutex);
  SQLite::Statement q(*db,
                      "INSERT OR REPLACE INTO photos (user, store_pattern, file_id, path, size, received)"
                      " VALUES (?, ?, ?, ?, ?, ?)");
  SQLite::bind(q, p.user, p.storePattern, p.fileId, p.path, p.size, p.received.empty() ? NowText() : p.received);
  q.exec();
}

// Ignores the store pattern, so a file id the user sent under any pattern counts as present.
bool ShopStore::HasPhoto(const std::string& user, const std::string& fileId) {
  std::lock_guard lock(mutex);
  SQLite::Statement q(*db, "SELECT 1 FROM photos WHERE user = ? AND file_id = ? LIMIT 1");
  q.bind(1, user);
  q.bind(2, fileId);
  return q.executeStep();
}

// Sorts by the received text, then by file id. The fixed-width "YYYY-MM-DD HH:MM:SS" form sorts
// chronologically as plain text.
std::vector<PhotoRecord> ShopStore::PhotosOfUser(const std::string& user) {
  std::lock_guard lock(mutex);
  SQLite::Statement q(*db,
                      "SELECT user, store_pattern, file_id, path, size, received FROM photos WHERE user = ?"
                      " ORDER BY received, file_id");
  q.bind(1, user);
  std::vector<PhotoRecord> photos;
  while (q.executeStep()) {
    PhotoRecord p;
    p.user = q.getColumn(0).getString();
    p.storePattern = q.getColumn(1).getString();
    p.fileId = q.getColumn(2).getString();
    p.path = q.getColumn(3).getString();
    p.size = q.getColumn(4).getInt64();
    p.received = q.getColumn(5).getString();
    photos.push_back(std::move(p));
  }
  return photos;
}

}  // namespace albumist::shopd
