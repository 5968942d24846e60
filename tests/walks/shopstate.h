#pragma once
// What the demo shop stored, read from its data folder while it runs: its upload log and its
// database.
#include <string>
#include <vector>

namespace albumist::test {

class ShopProcess;

// The lines of "uploads.log" ("STATUS USER PATTERN FILEID"), in order; none before the first post.
std::vector<std::string> UploadLogLines(const ShopProcess& shop);

// The rows of a query on "shop.db", opened read-only; each row's columns as text (NULL as "").
// A failing query fails the test and gives no rows.
std::vector<std::vector<std::string>> ShopQuery(const ShopProcess& shop, const std::string& sql);

}  // namespace albumist::test
