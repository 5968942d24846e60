#pragma once
// Which folder holds what. What ships with the program (skin, styles, designer pages, album
// viewer, the default "AlbumistConfig.INI") is read from the program folder; what the client
// writes goes to one of four writable folders:
//   data   - database (Data/), works, carts and exports (UserData/), templates, fonts and
//            product thumbnails (Template/)
//   config - the user's "AlbumistConfig.INI" (read over the shipped one), "Config.INI", "Remark.txt"
//   state  - day logs (Log/), the downloader's error list
//   cache  - text pictures (TextData/), font samples (FontSamples/)
// The rule, first match wins:
//   1. ALBUMIST_DATA_ROOT names a folder: all four are that folder.
//   2. The program is installed (the marker file lies beside the executable, or the program
//      folder exists and cannot be written): the XDG base folders, each with "albumist/".
//   3. Otherwise (a build folder): all four are the program folder, as before.
#include <functional>
#include <string>

namespace albumist {

class IniFile;

inline constexpr const char* kDataRootVariable = "ALBUMIST_DATA_ROOT";
inline constexpr const char* kInstalledMarkerName = "albumist-installed";

struct StateFolders {
  std::string program;  // every folder ends with '/'
  std::string data;
  std::string config;
  std::string state;
  std::string cache;
};

// The value of an environment variable, empty when unset.
using EnvironmentLookup = std::function<std::string(const std::string& name)>;

// The rule itself, from the facts it depends on. `installed`: the program folder carries the
// installed marker or is read-only. HOME from `env` gives the XDG defaults.
StateFolders ResolveStateFolders(const std::string& programFolder, bool installed, const EnvironmentLookup& env);

// The rule for this process: the real environment (HOME from the password database when
// unset) and the real program folder.
StateFolders StateFoldersOf(const std::string& programFolder);

// "AlbumistConfig.INI" as the program sees it: the user's file in the config folder read over
// the shipped one, key by key (a key missing in the user's file keeps the shipped value).
// False when a file exists that cannot be parsed.
bool LoadConfiguration(IniFile& ini, const StateFolders& folders);

}  // namespace albumist
