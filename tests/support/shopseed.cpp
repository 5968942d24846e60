#include "support/shopseed.h"

#include <filesystem>

namespace albumist::test {

namespace fs = std::filesystem;

void SeedShopFolder(const std::string& dataDir) {
  // Only what the shop draws or copies from the system; its database and catalogue start fresh.
  for (const char* folder : {"resources/originals", "thumbs", "fontthumbs", "fonts"}) {
    const fs::path from = fs::path(ALBUMIST_SHOP_SEED_DIR) / folder;
    const fs::path to = fs::path(dataDir) / folder;
    std::error_code ec;
    if (!fs::is_directory(from, ec)) continue;
    fs::create_directories(to, ec);
    // Nothing writes over these files in place, so the seed's own files can stand in them.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::skip_existing | fs::copy_options::create_hard_links,
             ec);
    if (ec) fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
  }
}

}  // namespace albumist::test
