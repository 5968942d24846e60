/*
 * Reads what the demo shop has stored under its data folder: the upload log as its non-empty
 * lines, and shop.db through SQLiteCpp with each row returned as strings.
 */
#include "shopstate.h"

#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fstream>

#include "support/shopprocess.h"

namespace albumist::test {

std::vector<std::string> UploadLogLines(const ShopProcess& shop) {
  std::vector<std::string> lines;
  // A missing log gives a failed stream, so the loop reads nothing and the result is empty.
  std::ifstream in(shop.DataFolder() + "uploads.log");
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::vector<std::string>> ShopQuery(const ShopProcess& shop, const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  try {
    SQLite::Database db(shop.DataFolder() + "shop.db", SQLite::OPEN_READONLY);
    db.setBusyTimeout(5000);  // the shop may be writing
    SQLite::Statement query(db, sql);
    while (query.executeStep()) {
      std::vector<std::string> row;
      for (int i = 0; i < query.getColumnCount(); ++i) row.push_back(query.getColumn(i).getString());
      rows.push_back(std::move(row));
    }
  } catch (const std::exception& e) {
    ADD_FAILURE() << sql << ": " << e.what();
  }
  return rows;
}

}  // namespace albumist::test
