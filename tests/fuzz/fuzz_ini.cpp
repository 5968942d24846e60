// INI files as the client finds them on disk, in any encoding. Every value read must survive a
// save and a fresh load unchanged.
#include <string>
#include <utility>
#include <vector>

#include "foundation/codepage.h"
#include "foundation/inifile.h"
#include "foundation/textutils.h"
#include "support/fuzzsupport.h"

namespace albumist {
namespace {

using Names = std::vector<std::pair<std::string, std::string>>;

// The section and key names the text seems to hold, as "[section]" and "key=" lines, plus the
// keys the client reads; more than the file holds does no harm.
Names NamesIn(const std::string& text) {
  Names names = {{"Manage", "PageSetting"}, {"Manage", "TmpserviceUrl"}, {"", ""}};
  std::string section;
  size_t start = 0;
  while (start <= text.size() && names.size() < 64) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    if (line.size() > 1 && line.front() == '[' && line.find(']') != std::string::npos) {
      section = Trim(line.substr(1, line.find(']') - 1));
    } else if (size_t equals = line.find('='); equals != std::string::npos) {
      names.emplace_back(section, Trim(line.substr(0, equals)));
    }
  }
  return names;
}

struct Values {
  std::vector<std::string> texts;
  std::vector<int64_t> numbers;
  bool operator==(const Values&) const = default;
};

Values ReadAll(const IniFile& ini, const Names& names) {
  Values values;
  for (const auto& [section, key] : names) {
    values.texts.push_back(std::to_string(ini.HasKey(section, key)) + ini.ReadString(section, key, "\x01none"));
    values.numbers.push_back(ini.ReadInteger(section, key, -7));
    values.numbers.push_back(ini.ReadInt64(section, key, -7));
    values.numbers.push_back(ini.ReadBool(section, key, true));
  }
  return values;
}

std::string Describe(const Names& names, const Values& a, const Values& b) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i)
    if (a.texts[i] != b.texts[i])
      out += "[" + names[i].first + "] " + names[i].second + ": \"" + a.texts[i] + "\" became \"" + b.texts[i] + "\"\n";
  return out.empty() ? "a number changed" : out;
}

}  // namespace
}  // namespace albumist

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace albumist;
  fuzz::SetUpOnce();
  const std::string bytes(fuzz::AsText(data, size));
  fuzz::TempFolder folder;
  const std::string path = folder.Write("Config.INI", bytes);

  IniFile ini;
  if (!ini.Load(path)) return 0;
  const Names names = NamesIn(IsValidUtf8(bytes) ? bytes : FromLegacyCodePage(bytes));
  const Values read = ReadAll(ini, names);

  const std::string saved = folder.File("Saved.INI");
  fuzz::Expect(ini.Save(saved), "a loaded file does not save");
  IniFile again;
  fuzz::Expect(again.Load(saved), "a saved file does not load");
  const Values reread = ReadAll(again, names);
  fuzz::Expect(read == reread, "values change through save and load:\n" + Describe(names, read, reread));
  return 0;
}
