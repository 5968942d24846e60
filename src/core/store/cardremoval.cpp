/*
 * Deletes one cart row from the local SQLite database and turns any failure into a message.
 */
#include "store/cardremoval.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include "foundation/fileutils.h"
#include "store/maindata.h"

namespace albumist {

bool DeleteCardRow(const TGlobalInfo& info, const std::string& RARID, std::string& errorMsg) {
  const std::string path = TMainData::DatabasePath(info);
  // Checked first so that a missing database gets its own message rather than an open error.
  if (!FileExists(path)) {
    errorMsg = "the local database does not exist: " + path;
    return false;
  }
  try {
    SQLite::Database db(path, SQLite::OPEN_READWRITE, MainDataOptions{}.busyTimeoutMs);
    SQLite::Statement remove(db, "DELETE FROM Card WHERE RARID = ?");
    remove.bind(1, RARID);
    // A key with no matching row deletes nothing and still returns true.
    remove.exec();
    return true;
  } catch (const std::exception& e) {
    errorMsg = e.what();
    return false;
  }
}

}  // namespace albumist
