/*
 * Builds download task lists from a work, the shop's font list, plain keys or the product
 * catalogue. Nothing here uses the network; the only file check is whether a font thumbnail is
 * already on disk. WorkResourceTasks takes picture keys from WorkResourceKeys, then missing font
 * thumbnails, then font files, and falls back to a starter set when the texts need no font file.
 * InstalledFontNames lowercases both sides, so "Arial" and "ARIAL" are one family.
 */
#include "services/downloadlists.h"

#include <algorithm>

#include "foundation/fileutils.h"
#include "foundation/fonts.h"
#include "foundation/textutils.h"

namespace albumist {
namespace {

// A linear search keeps the order of first appearance. Empty values are dropped, so callers need
// not filter them.
void KeepOnce(std::vector<std::string>& kept, const std::string& value) {
  if (!value.empty() && std::find(kept.begin(), kept.end(), value) == kept.end()) kept.push_back(value);
}

// Each key gives two tasks in this order: the work's scale text (0.5 gives "0.5000"), then the
// fixed preview scale.
void AddResourceTasks(std::vector<TDownLoadTask>& tasks, const std::string& key, double scale) {
  tasks.push_back({kTemplateResource, ScaleText(scale), key, ""});
  tasks.push_back({kTemplateResource, kPreviewScaleText, key, ""});
}

// Returns the first server font whose name matches ignoring ASCII case. Null means the shop lacks
// the family, and such a text asks for no file.
const p_supFonts* ServerFontNamed(const TFontsClass& fonts, const std::string& family) {
  for (const auto& font : fonts.fonts)
    if (EqualsIgnoreCaseAscii(font.FontName, family)) return &font;
  return nullptr;
}

// The font files the work's texts need: fonts the system lacks that the shop offers.
std::vector<std::string> NeededFontFiles(const TBook& work, const TFontsClass& fonts, const InstalledFontNames& installed) {
  std::vector<std::string> files;
  for (const auto& page : work.Pages)
    for (const auto& text : page.Texts) {
      if (installed.Contains(text.FontFamily)) continue;
      if (const p_supFonts* font = ServerFontNamed(fonts, text.FontFamily)) KeepOnce(files, font->FontFilePath);
    }
  return files;
}

// With hardly any of the shop's fonts installed, a few of them to start with.
std::vector<std::string> StarterFontFiles(const TFontsClass& fonts, const InstalledFontNames& installed) {
  constexpr int kFewInstalled = 3;
  constexpr size_t kStarterCount = 4;
  // Counts only the shop's fonts that are installed; system fonts the shop does not list do not
  // count. With 2 of them installed the starter set is built; with 3 or more it stays empty.
  const auto installedCount =
      std::count_if(fonts.fonts.begin(), fonts.fonts.end(), [&](const auto& f) { return installed.Contains(f.FontName); });
  std::vector<std::string> files;
  if (installedCount >= kFewInstalled) return files;
  // Takes uninstalled shop fonts in list order until four distinct file paths are kept. Two fonts
  // that share a path count once.
  for (const auto& font : fonts.fonts) {
    if (installed.Contains(font.FontName)) continue;
    KeepOnce(files, font.FontFilePath);
    if (files.size() >= kStarterCount) break;
  }
  return files;
}

}  // namespace

InstalledFontNames::InstalledFontNames(const std::vector<std::string>& families) {
  for (const auto& family : families) lowerNames.insert(ToLowerAscii(family));
}

InstalledFontNames InstalledFontNames::OfSystem() { return InstalledFontNames(InstalledFontFamilies()); }

bool InstalledFontNames::Contains(const std::string& family) const { return lowerNames.count(ToLowerAscii(family)) > 0; }

std::vector<std::string> WorkResourceKeys(const TBook& work) {
  std::vector<std::string> keys;
  for (const auto& page : work.Pages) {
    KeepOnce(keys, page.BackgroundImage);
    for (const auto& photo : page.Photos) {
      KeepOnce(keys, photo.BorderSrc);
      KeepOnce(keys, photo.MaskSrc);
    }
    for (const auto& stamp : page.Stamps) KeepOnce(keys, stamp.StampSource);
  }
  return keys;
}

std::vector<TDownLoadTask> WorkResourceTasks(const TGlobalInfo& info, const TBook& work, const TFontsClass& fonts,
                                             const InstalledFontNames& installed) {
  std::vector<TDownLoadTask> tasks;
  for (const auto& key : WorkResourceKeys(work)) AddResourceTasks(tasks, key, work.Scale);
  // The thumbnail path is the root string with Thumb1 appended. A thumbnail already on disk gets
  // no task.
  for (const auto& font : fonts.fonts)
    if (!FileExists(info.FLocalTmpFontsDirRoot + font.Thumb1)) tasks.push_back({kFontThumb, "", font.Thumb1, ""});
  std::vector<std::string> fontFiles = NeededFontFiles(work, fonts, installed);
  if (fontFiles.empty()) fontFiles = StarterFontFiles(fonts, installed);
  for (const auto& file : fontFiles)
    if (!installed.Contains(file)) tasks.push_back({kFontFile, ScaleText(work.Scale), file, ""});
  return tasks;
}

std::vector<TDownLoadTask> MaterialTasks(const std::vector<std::string>& keys, double scale) {
  std::vector<TDownLoadTask> tasks;
  for (const auto& key : keys)
    if (!key.empty()) AddResourceTasks(tasks, key, scale);
  return tasks;
}

std::vector<TDownLoadTask> FontTasks(const std::vector<std::string>& fontFiles, const InstalledFontNames& installed) {
  std::vector<TDownLoadTask> tasks;
  for (const auto& file : fontFiles)
    if (!installed.Contains(file)) tasks.push_back({kFontFile, "0", file, ""});
  return tasks;
}

std::vector<TDownLoadTask> ProductThumbTasks(const TProductsInfo& catalogue) {
  std::vector<TDownLoadTask> tasks;
  for (const auto& product : catalogue.listProduct) {
    // The task's name is the address's file part. An address that names no file gives no task.
    const std::string name = UrlFileName(product.prodinfo_thumb);
    if (!name.empty()) tasks.push_back({kProductThumb, "", name, product.prodinfo_thumb});
  }
  return tasks;
}

}  // namespace albumist
