/*
 * Installs font files for the current user and looks fonts up through fontconfig. InstallFont
 * copies a file into the user font folder computed by UserFontFolder and adds it to fontconfig's
 * application font set, one call at a time under a static mutex. InstalledFontFamilies lists the
 * family names fontconfig knows, sorted and without duplicates. FontFileForFamily resolves a
 * family name to the file of the font fontconfig matches for it. The deleters let unique_ptr
 * release each fontconfig object on every return path.
 */
#include "app/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

#include "app/fileutils.h"

namespace albumist {

namespace fs = std::filesystem;

namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
  void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

}  // namespace

void InstallFont(const std::string& fontFile) {
  // Download workers install fonts as they arrive; one at a time keeps the copy and
  // fontconfig's application font set consistent.
  static std::mutex installing;
  std::lock_guard lock(installing);
  std::string source = albumist::NormalizeSeparators(fontFile);
  std::string target = albumist::UserFontFolder() + fs::path(source).filename().string();
  // An existing target file ends the call without copying or registering, even when the file came
  // from a different source under the same name.
  if (albumist::FileExists(target)) return;
  albumist::EnsureFolder(albumist::UserFontFolder());
  // A failed copy returns silently. Only a copied file is added to the current configuration,
  // which fontconfig uses when given nullptr.
  if (!albumist::CopyFileTo(source, target, true)) return;
  FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(target.c_str()));
}

std::string GetSystemDirPath() { return "/usr/bin/"; }

std::string UserFontFolder() {
  // Uses XDG_DATA_HOME/fonts when that variable is set and non-empty. Otherwise it uses
  // HOME/.local/share/fonts, falling back to /tmp as the base when HOME is unset or empty.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return WithTrailingSlash(std::string(xdg) + "/fonts");
  const char* home = std::getenv("HOME");
  return WithTrailingSlash(std::string(home && *home ? home : "/tmp") + "/.local/share/fonts");
}

std::vector<std::string> InstalledFontFamilies() {
  std::vector<std::string> families;
  std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
  std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
  std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(nullptr, pattern.get(), objects.get()));
  // When fontconfig returns no list, the result is empty.
  if (!set) return families;
  for (int i = 0; i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
      families.emplace_back(reinterpret_cast<const char*>(family));
  }
  // Many fonts share one family, so sorting and then removing adjacent duplicates leaves each name
  // once.
  std::sort(families.begin(), families.end());
  families.erase(std::unique(families.begin(), families.end()), families.end());
  return families;
}

std::string FontFileForFamily(const std::string& family) {
  std::unique_ptr<FcPattern, PatternDeleter> pattern(
      FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
  if (!pattern) return {};
  // Substitution fills in default properties before matching, so FcFontMatch can return the
  // closest font of another family. An empty string means no font or file was found.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result;
  std::unique_ptr<FcPattern, PatternDeleter> match(FcFontMatch(nullptr, pattern.get(), &result));
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return {};
  // The path is copied into the returned string before match frees the pattern that owns it.
  return reinterpret_cast<const char*>(file);
}

}  // namespace albumist
