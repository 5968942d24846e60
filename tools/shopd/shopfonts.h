#pragma once
// The fonts the shop offers to the designer: files copied from the fonts installed on this
// machine (fontconfig), each with a picture of its name.
#include <string>
#include <vector>

#include "shopcontext.h"

namespace albumist::shopd {

struct ShopFont {
  int id = 0;
  std::string name;      // family name as the client's font list knows it
  std::string filePath;  // below /FontFiles/ and the fonts folder
  std::string thumb;     // font picture key, fetched as getImg.ashx?key=
  bool sysFont = false;
};

// Copies the missing font files and renders the missing pictures; fonts not installed on this
// machine are left out. Problems are written to `log`.
std::vector<ShopFont> PrepareShopFonts(const ShopFolders& folders, std::string& log);

}  // namespace albumist::shopd
