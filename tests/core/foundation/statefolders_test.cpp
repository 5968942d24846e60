// Which folder holds what: a build folder keeps everything, an installed program writes to the
// user's XDG folders, and one variable points everything at another root.
#include "foundation/statefolders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

#include "foundation/appcontext.h"
#include "foundation/fileutils.h"
#include "foundation/inifile.h"
#include "foundation/log.h"
#include "support/tempdir.h"

namespace albumist {
namespace {

using namespace std::string_view_literals;

using albumist::test::TempDir;

// Sets (or unsets) one environment variable for the life of the object.
class ScopedVariable {
 public:
  // The old value is saved before the change so that the destructor can put it back, or unset the
  // variable if it had none. name is kept as a pointer, not a copy, so the text it points to must
  // outlive the object.
  ScopedVariable(const char* name, std::optional<std::string> value) : name(name) {
    if (const char* old = std::getenv(name)) saved = old;
    if (value) setenv(name, value->c_str(), 1); else unsetenv(name);
  }
  ~ScopedVariable() {
    if (saved) setenv(name, saved->c_str(), 1); else unsetenv(name);
  }
  // Copying is removed so that two objects can never restore the same variable.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name;
  std::optional<std::string> saved;
};

// The lookup passed to ResolveStateFolders returns an empty text for unset names, so the rule is
// tested without touching the process environment. A build layout puts all five folders in the
// program folder. An installed one appends "albumist/" to each XDG folder, or to its default below
// HOME. Doubled or trailing slashes are reduced to one, as "/x/config/" and "/r//" show.
// ALBUMIST_DATA_ROOT replaces the four writable folders in both layouts.
TEST(StateFolders, TheRuleByLayoutAndEnvironment) {
  using Env = std::map<std::string, std::string>;
  const Env xdg = {{"HOME", "/home/u"},
                   {"XDG_DATA_HOME", "/x/data"},
                   {"XDG_CONFIG_HOME", "/x/config/"},
                   {"XDG_STATE_HOME", "/x/state"},
                   {"XDG_CACHE_HOME", "/x/cache"}};
  struct Case {
    const char* what;
    bool installed;
    Env env;
    StateFolders expected;  // program is always "/opt/p/"
  };
  const std::string p = "/opt/p/";
  const StateFolders build{p, p, p, p, p};
  const StateFolders home{p, "/home/u/.local/share/albumist/", "/home/u/.config/albumist/",
                          "/home/u/.local/state/albumist/", "/home/u/.cache/albumist/"};
  Env withRoot = xdg;
  withRoot["ALBUMIST_DATA_ROOT"] = "/r//";
  // A relative XDG_DATA_HOME and an empty XDG_CACHE_HOME fall back to the defaults below HOME. A
  // HOME ending in a slash still yields single slashes.
  Env relativeXdg = {{"HOME", "/home/u/"}, {"XDG_DATA_HOME", "rel/data"}, {"XDG_CACHE_HOME", ""}};
  const Case cases[] = {
      {"build folder, bare environment", false, {}, build},
      {"build folder ignores the XDG variables", false, xdg, build},
      {"installed, XDG defaults below HOME", true, {{"HOME", "/home/u"}}, home},
      {"installed, XDG variables", true, xdg,
       {p, "/x/data/albumist/", "/x/config/albumist/", "/x/state/albumist/", "/x/cache/albumist/"}},
      {"installed, relative or empty XDG variables are ignored", true, relativeXdg, home},
      {"data root wins over an installed layout", true, withRoot, {p, "/r/", "/r/", "/r/", "/r/"}},
      {"data root wins over a build folder", false, {{"ALBUMIST_DATA_ROOT", "/r"}}, {p, "/r/", "/r/", "/r/", "/r/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Env env = c.env;
    // The program folder is passed without a trailing slash, and every expected program value
    // still ends in one.
    const StateFolders f = ResolveStateFolders("/opt/p", c.installed, [&env](const std::string& name) {
      auto it = env.find(name);
      return it == env.end() ? std::string() : it->second;
    });
    EXPECT_EQ(f.program, c.expected.program);
    EXPECT_EQ(f.data, c.expected.data);
    EXPECT_EQ(f.config, c.expected.config);
    EXPECT_EQ(f.state, c.expected.state);
    EXPECT_EQ(f.cache, c.expected.cache);
  }
}

// A relative data root is resolved against the current working folder and given a trailing slash.
TEST(StateFolders, ARelativeDataRootIsTakenFromTheCurrentFolder) {
  const StateFolders f = ResolveStateFolders("/opt/p/", false, [](const std::string& name) {
    return name == kDataRootVariable ? std::string("some/where") : std::string();
  });
  EXPECT_EQ(f.data, WithTrailingSlash(std::filesystem::current_path().string()) + "some/where/");
}

// A real program folder with the marker beside the executable, and the real environment.
struct InstalledProgram {
  // program and home are built first, so HOME can point at a folder that exists. Destruction runs
  // in reverse order, so the variables are restored before the folders are removed. XDG_STATE_HOME
  // is set, to show that a set variable wins, while the other XDG variables are unset, to show
  // their defaults.
  TempDir program, home;
  ScopedVariable noRoot{kDataRootVariable, std::nullopt};
  ScopedVariable homeVar{"HOME", home.Path()};
  ScopedVariable data{"XDG_DATA_HOME", std::nullopt}, config{"XDG_CONFIG_HOME", std::nullopt},
      state{"XDG_STATE_HOME", home.Path() + "state"}, cache{"XDG_CACHE_HOME", std::nullopt};
};

// StateFoldersOf checks for kInstalledMarkerName in the program folder: without it the data stays
// there, and with it the real HOME and XDG variables decide.
TEST(StateFolders, TheMarkerBesideTheExecutableMeansInstalled) {
  InstalledProgram p;
  EXPECT_EQ(StateFoldersOf(p.program.Path()).data, p.program.Path()) << "no marker: today's layout";
  p.program.Write(kInstalledMarkerName, "");
  const StateFolders f = StateFoldersOf(p.program.Path());
  EXPECT_EQ(f.program, p.program.Path());
  EXPECT_EQ(f.data, p.home.Path() + ".local/share/albumist/");
  EXPECT_EQ(f.config, p.home.Path() + ".config/albumist/");
  EXPECT_EQ(f.state, p.home.Path() + "state/albumist/");
  EXPECT_EQ(f.cache, p.home.Path() + ".cache/albumist/");
}

TEST(StateFolders, AnInstalledProgramReadsShipsFromItsFolderAndWritesBelowTheUsersFolders) {
  InstalledProgram p;
  p.program.Write(kInstalledMarkerName, "");
  p.program.Write(kConfigFileName, "[Manage]\r\nShopUrl=shipped.example\r\nSCID=7\r\nLabelVersion=shipped\r\n");
  p.home.Write(".config/albumist/AlbumistConfig.INI", "[Manage]\r\nShopUrl=127.0.0.1:9\r\nLabelVersion=\r\n");
  AppContext app(p.program.Path());
  const TGlobalInfo& g = app.config;
  // The user's keys win, one by one; a key only the shipped file has keeps its value.
  EXPECT_EQ(g.FShopUrl, "http://127.0.0.1:9/ClientPage/");
  EXPECT_EQ(g.FSCID, 7);
  EXPECT_EQ(g.FLabelVersion, "") << "an empty value in the user's file still counts";
  const std::string data = p.home.Path() + ".local/share/albumist/";
  EXPECT_EQ(g.FWorkRoot, data + "UserData/Work/%s/");
  EXPECT_EQ(g.FCardRoot, data + "UserData/Card/%s/%s/");
  EXPECT_EQ(g.FTempExportRoot, data + "UserData/Export/%s/");
  EXPECT_EQ(g.FLocalTemplateDirRoot, data + "Template/");
  EXPECT_EQ(g.FProdutsInfoPath, data + "Template/ProdutsInfo/");
  EXPECT_EQ(g.FPrintingGoodsSettingXML, data + "Template/pg.xml");
  EXPECT_EQ(g.FConfigFilePath, p.home.Path() + ".config/albumist/Config.INI");
  EXPECT_EQ(g.FDefaultTextImgRoot, p.home.Path() + ".cache/albumist/TextData/");
  EXPECT_EQ(g.FSkinPath, p.program.Path() + "Skin/Skin1") << "the skin ships with the program";
  WriteLog(app.log, "hello");
  EXPECT_TRUE(FileExists(p.home.Path() + "state/albumist/Log/" + LogFileNameFor(std::chrono::system_clock::now())));
  EXPECT_FALSE(FileExists(p.program.Path() + "Log")) << "nothing is written beside the program";
}

// LoadConfiguration reads the shipped file and then the user's file over it, and reports whether
// it parsed. Section and key names match across the two files regardless of letter case. A user
// file in UTF-16 with a byte-order mark is read too.
TEST(StateFolders, TheUsersConfigurationIsReadOverTheShippedOne) {
  TempDir program, user;
  program.Write(kConfigFileName, "[Manage]\r\nA=shipped\r\nB=shipped\r\n");
  const StateFolders apart{program.Path(), user.Path(), user.Path(), user.Path(), user.Path()};
  struct Case {
    const char* what;
    std::optional<std::string> userFile;
    const char* a;
    const char* b;
    bool parsed;
  };
  const Case cases[] = {
      {"no user file: the shipped values", std::nullopt, "shipped", "shipped", true},
      {"the user's key wins", "[Manage]\r\nA=mine\r\n", "mine", "shipped", true},
      {"keys ignore letter case across the files", "[manage]\r\nb=mine\r\n", "shipped", "mine", true},
      {"a user file in UTF-16 counts too", std::string("\xFF\xFE[\0M\0a\0n\0a\0g\0e\0]\0\n\0A\0=\0u\0\n\0"sv), "u",
       "shipped", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row writes or deletes the user file, so no case sees the file left by the row before
    // it.
    if (c.userFile) user.Write(kConfigFileName, *c.userFile); else std::remove(user.File(kConfigFileName).c_str());
    IniFile ini;
    EXPECT_EQ(LoadConfiguration(ini, apart), c.parsed);
    EXPECT_EQ(ini.ReadString("Manage", "A", "-"), c.a);
    EXPECT_EQ(ini.ReadString("Manage", "B", "-"), c.b);
  }
  // One folder for both (a build folder): the file is read once, as before.
  IniFile ini;
  // When the program and config folders are the same, the single file gives the shipped value and
  // the load still reports success.
  EXPECT_TRUE(LoadConfiguration(ini, StateFolders{program.Path(), program.Path(), program.Path(), program.Path(), program.Path()}));
  EXPECT_EQ(ini.ReadString("Manage", "A", "-"), "shipped");
}

}  // namespace
}  // namespace albumist
