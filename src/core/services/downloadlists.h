#pragma once
// The task lists of the download entry points, built from a work, a font list, keys or the
// catalogue. Pure: the fonts installed on the system come in as an argument.
#include <set>
#include <string>
#include <vector>

#include "foundation/globalinfo.h"
#include "model/catalogue.h"
#include "model/workmodel.h"
#include "services/downloadtask.h"

namespace albumist {

// Font family names, compared without letter case.
class InstalledFontNames {
 public:
  explicit InstalledFontNames(const std::vector<std::string>& families);
  // What fontconfig knows now.
  static InstalledFontNames OfSystem();
  bool Contains(const std::string& family) const;

 private:
  std::set<std::string> lowerNames;
};

// Every non-empty picture key of the work once, in order of first appearance: each page's
// background, then its photos' border and mask, then its stamps.
std::vector<std::string> WorkResourceKeys(const TBook& work);

// Resource pictures at the work's scale and as previews, the missing font pictures, and the
// font files the work's texts need (or a few to start with when hardly any is installed).
std::vector<TDownLoadTask> WorkResourceTasks(const TGlobalInfo& info, const TBook& work, const TFontsClass& fonts,
                                             const InstalledFontNames& installed);
// Two tasks per non-empty key: at `scale`, then as preview.
std::vector<TDownLoadTask> MaterialTasks(const std::vector<std::string>& keys, double scale);
// One task per font file that is not the name of an installed font.
std::vector<TDownLoadTask> FontTasks(const std::vector<std::string>& fontFiles, const InstalledFontNames& installed);
// One task per product whose thumbnail address names a file.
std::vector<TDownLoadTask> ProductThumbTasks(const TProductsInfo& catalogue);

}  // namespace albumist
