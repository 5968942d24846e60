#pragma once
// The demo shop's lasting state: accounts, one-time texts, login tickets, works and printing
// orders in carts, and the photos that arrived. One SQLite file; every statement binds its
// values. The connection is shared by the server's worker threads and guarded by one mutex.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace SQLite {
class Database;
}

namespace albumist::shopd {

struct UserRecord {
  int64_t id = 0;
  std::string email;
  std::string nickName;
  std::string qq;
  int scid = 0;
  // MD5Hex(email + MD5Hex(password)); the password itself is never stored.
  std::string passwordHash;
  std::string uploadAccount;
  std::string uploadPass;
  std::string created;
};

// A work or a printing order handed to the shop. Both share one id sequence, so the upload
// completion report finds either by the number the client holds.
struct WorkRecord {
  int64_t id = 0;
  int64_t userId = 0;
  std::string kind;  // "book" or "prints"
  std::string title;
  int bookType = 0;
  int pageCount = 0;
  int printCount = 0;
  // Lower-case file names of the photos the work needs, in first-seen order.
  std::vector<std::string> photoNames;
  std::string payloadXml;
  std::string coverFile;  // file name below the covers folder, empty when none
  std::string state;      // "cart", "uploaded", "ordered", "saved"
  std::string receiver, postCode, phone, remark;
  std::string created;
  std::string completed;
};

struct PhotoRecord {
  std::string user;
  std::string storePattern;
  std::string fileId;
  std::string path;
  int64_t size = 0;
  std::string received;
};

class ShopStore {
 public:
  ShopStore();
  ~ShopStore();
  ShopStore(const ShopStore&) = delete;
  ShopStore& operator=(const ShopStore&) = delete;

  // Opens (creating when missing) the database file and its tables.
  bool Open(const std::string& file, std::string& errorMsg);

  // Accounts. AddUser fails with a reason text when the e-mail is taken.
  std::optional<int64_t> AddUser(const UserRecord& user, std::string& errorMsg);
  std::optional<UserRecord> UserByEmail(const std::string& email);
  std::optional<UserRecord> UserById(int64_t id);
  bool SetPasswordHash(int64_t userId, const std::string& hash);
  int64_t UserCount();

  // One-time texts of the login: issued per remote address, valid for ten minutes, used once.
  std::string IssueOnce(const std::string& remote);
  std::vector<std::string> PendingOnces(const std::string& remote);
  // True when the once was still pending; it is gone afterwards.
  bool ConsumeOnce(const std::string& once);

  // Login tickets.
  std::string IssueTicket(int64_t userId);
  std::optional<int64_t> UserOfTicket(const std::string& ticket);

  // Works and printing orders.
  int64_t AddWork(const WorkRecord& work);
  std::optional<WorkRecord> WorkById(int64_t id);
  std::vector<WorkRecord> WorksOfUser(int64_t userId, const std::string& state = "");
  bool SetWorkState(int64_t id, const std::string& state);
  bool SetCover(int64_t id, const std::string& coverFile);
  bool RemoveFromCart(int64_t id, int64_t userId);

  // Photos received by the upload endpoint (a later copy of the same photo replaces the row).
  void RecordPhoto(const PhotoRecord& photo);
  bool HasPhoto(const std::string& user, const std::string& fileId);
  std::vector<PhotoRecord> PhotosOfUser(const std::string& user);

 private:
  std::mutex mutex;
  std::unique_ptr<SQLite::Database> db;
};

// "YYYY-MM-DD HH:MM:SS" in local time.
std::string NowText();

}  // namespace albumist::shopd
