#include "foundation/statefolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "foundation/fileutils.h"
#include "foundation/globalinfo.h"
#include "foundation/inifile.h"

namespace albumist {
namespace {

constexpr const char* kAppFolderName = "albumist/";

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// An XDG base folder: the variable when it holds an absolute path (a relative one is ignored, as
// the XDG base directory rules demand), else the default below HOME.
std::string XdgFolder(const EnvironmentLookup& env, const char* variable, const char* homeDefault) {
  std::string base = env(variable);
  if (!IsAbsolute(base)) base = WithTrailingSlash(env("HOME")) + homeDefault;
  return WithTrailingSlash(base) + kAppFolderName;
}

std::string HomeFromPasswordDatabase() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir) return "";
  return found->pw_dir;
}

bool IsInstalledLayout(const std::string& programFolder) {
  if (FileExists(programFolder + kInstalledMarkerName)) return true;
  std::error_code ec;
  // A folder that does not exist yet is created by what the client writes, so it counts as writable.
  return std::filesystem::is_directory(programFolder, ec) && access(programFolder.c_str(), W_OK) != 0;
}

}  // namespace

StateFolders ResolveStateFolders(const std::string& programFolder, bool installed, const EnvironmentLookup& env) {
  StateFolders folders;
  folders.program = WithTrailingSlash(programFolder);
  std::string root = env(kDataRootVariable);
  if (!root.empty()) {
    if (!IsAbsolute(root)) root = std::filesystem::absolute(root).string();
    root = WithTrailingSlash(root);
    folders.data = folders.config = folders.state = folders.cache = root;
  } else if (installed) {
    folders.data = XdgFolder(env, "XDG_DATA_HOME", ".local/share");
    folders.config = XdgFolder(env, "XDG_CONFIG_HOME", ".config");
    folders.state = XdgFolder(env, "XDG_STATE_HOME", ".local/state");
    folders.cache = XdgFolder(env, "XDG_CACHE_HOME", ".cache");
  } else {
    folders.data = folders.config = folders.state = folders.cache = folders.program;
  }
  return folders;
}

StateFolders StateFoldersOf(const std::string& programFolder) {
  const std::string program = WithTrailingSlash(programFolder);
  return ResolveStateFolders(program, IsInstalledLayout(program), [](const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value && *value) return std::string(value);
    return name == "HOME" ? HomeFromPasswordDatabase() : std::string();
  });
}

bool LoadConfiguration(IniFile& ini, const StateFolders& folders) {
  const std::string shipped = folders.program + kConfigFileName;
  const std::string user = folders.config + kConfigFileName;
  if (user == shipped) return ini.Load(shipped);
  // The user's file first: of two equal keys the first counts.
  const bool userRead = ini.Load(user);
  return ini.Append(shipped) && userRead;
}

}  // namespace albumist
