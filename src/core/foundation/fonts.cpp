#include "foundation/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

#include "foundation/fileutils.h"
#include "foundation/textutils.h"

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

// Every family name fontconfig gives a font, in its order: a Chinese face often lists its
// Latin name first and its Chinese names after it, and the shop may name it by any of them.
std::vector<std::string> FamilyNamesOf(const FcPattern* font) {
  std::vector<std::string> names;
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i)
    if (family && *family) names.emplace_back(reinterpret_cast<const char*>(family));
  return names;
}

}  // namespace

void InstallFont(const std::string& fontFile) {
  // Download workers install fonts as they arrive; one at a time keeps the copy and
  // fontconfig's application font set consistent.
  static std::mutex installing;
  std::lock_guard lock(installing);
  std::string source = albumist::NormalizeSeparators(fontFile);
  std::string target = albumist::UserFontFolder() + fs::path(source).filename().string();
  if (albumist::FileExists(target)) return;
  albumist::EnsureFolder(albumist::UserFontFolder());
  if (!albumist::CopyFileTo(source, target, true)) return;
  FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(target.c_str()));
}

std::string UserFontFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return WithTrailingSlash(std::string(xdg) + "/fonts");
  const char* home = std::getenv("HOME");
  return WithTrailingSlash(std::string(home && *home ? home : "/tmp") + "/.local/share/fonts");
}

std::vector<std::string> InstalledFontFamilies() {
  std::vector<std::string> families;
  std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
  std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
  std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(nullptr, pattern.get(), objects.get()));
  if (!set) return families;
  for (int i = 0; i < set->nfont; ++i)
    for (std::string& name : FamilyNamesOf(set->fonts[i])) families.push_back(std::move(name));
  std::sort(families.begin(), families.end());
  families.erase(std::unique(families.begin(), families.end()), families.end());
  return families;
}

std::string FontFamilyForLanguage(const std::string& language) {
  std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
  std::unique_ptr<FcLangSet, decltype(&FcLangSetDestroy)> languages(FcLangSetCreate(), &FcLangSetDestroy);
  if (!pattern || !languages) return {};
  FcLangSetAdd(languages.get(), reinterpret_cast<const FcChar8*>(language.c_str()));
  FcPatternAddLangSet(pattern.get(), FC_LANG, languages.get());
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result;
  std::unique_ptr<FcPattern, PatternDeleter> match(FcFontMatch(nullptr, pattern.get(), &result));
  FcLangSet* covered = nullptr;
  FcChar8* family = nullptr;
  if (!match || FcPatternGetLangSet(match.get(), FC_LANG, 0, &covered) != FcResultMatch ||
      FcLangSetHasLang(covered, reinterpret_cast<const FcChar8*>(language.c_str())) == FcLangDifferentLang ||
      FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch || !family)
    return {};
  return reinterpret_cast<const char*>(family);
}

std::string FontFileForFamily(const std::string& family) {
  // The name as a family, not parsed as a font description: "-" or ":" in it stay part of it.
  std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
  if (!pattern || !FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str())))
    return {};
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result;
  std::unique_ptr<FcPattern, PatternDeleter> match(FcFontMatch(nullptr, pattern.get(), &result));
  FcChar8* file = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return {};
  // fontconfig always finds some face; only one that carries the name (under any of its names)
  // is that family's file.
  const std::vector<std::string> names = FamilyNamesOf(match.get());
  const bool named = std::any_of(names.begin(), names.end(),
                                 [&family](const std::string& name) { return EqualsIgnoreCaseAscii(name, family); });
  return named ? reinterpret_cast<const char*>(file) : std::string();
}

}  // namespace albumist
