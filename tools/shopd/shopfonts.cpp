#include "shopfonts.h"

#include <filesystem>

#include "foundation/fileutils.h"
#include "foundation/fonts.h"
#include "pictures.h"

namespace albumist::shopd {

namespace {

struct FontChoice {
  int id;
  const char* family;
  const char* sample;
  bool sysFont;
};

// Ids are fixed so that a restart keeps the list the clients stored.
constexpr FontChoice kFontChoices[] = {
    {1, "Noto Sans CJK SC", "思源黑体 照片书", false},
    {2, "Noto Serif CJK SC", "思源宋体 照片书", false},
    {3, "WenQuanYi Zen Hei", "文泉驿正黑 照片书", false},
    {4, "DejaVu Sans", "DejaVu Sans Photo", true},
    {5, "DejaVu Serif", "DejaVu Serif Photo", true},
    // Offered by its Chinese name, which fontconfig lists after the face's Latin one
    // ("WenQuanYi Zen Hei Mono"): clients must know it is installed all the same.
    {6, "文泉驿等宽正黑", "文泉驿等宽正黑 照片书", false},
};

}  // namespace

std::vector<ShopFont> PrepareShopFonts(const ShopFolders& folders, std::string& log) {
  std::vector<ShopFont> fonts;
  albumist::EnsureFolder(folders.fonts);
  albumist::EnsureFolder(folders.fontThumbs);
  for (const auto& choice : kFontChoices) {
    const std::string source = albumist::FontFileForFamily(choice.family);
    if (source.empty()) {
      log += std::string("font ") + choice.family + " is not installed; left out\n";
      continue;
    }
    ShopFont font;
    font.id = choice.id;
    font.name = choice.family;
    font.sysFont = choice.sysFont;
    font.filePath = std::filesystem::path(source).filename().string();
    font.thumb = "fontthumb_" + std::to_string(choice.id) + ".png";
    const std::string target = folders.fonts + font.filePath;
    if (!albumist::FileExists(target) && !albumist::CopyFileTo(source, target, false)) {
      log += "cannot copy the font file " + source + "\n";
      continue;
    }
    std::string errorMsg;
    const std::string thumb = folders.fontThumbs + font.thumb;
    if (!albumist::FileExists(thumb) && !RenderFontSample(choice.family, choice.sample, thumb, errorMsg)) log += errorMsg + "\n";
    fonts.push_back(font);
  }
  return fonts;
}

}  // namespace albumist::shopd
