#pragma once
#include <string>
#include <vector>

namespace albumist {

// Copies the font file into the user's font folder (unless a file of that name is there) and
// tells fontconfig. Failures are not reported.
void InstallFont(const std::string& fontFile);

// $XDG_DATA_HOME/fonts or ~/.local/share/fonts, with a trailing "/".
std::string UserFontFolder();
// Family names of the fonts fontconfig knows, every name of each font (a Chinese face is known
// by its Latin and its Chinese names alike), sorted, without duplicates.
std::vector<std::string> InstalledFontFamilies();
// The family of the installed font that best covers a language ("zh-cn"); empty when none does.
std::string FontFamilyForLanguage(const std::string& language);
// The file of an installed font known by this family name (any of its names, letter case
// ignored); empty when no installed font has that name.
std::string FontFileForFamily(const std::string& family);

}  // namespace albumist
