#include "foundation/inifile.h"

// Text is turned into UTF-8 before it reaches the parser, so no converter is needed.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include "foundation/codepage.h"
#include "foundation/fileutils.h"
#include "foundation/numbertext.h"
#include "foundation/textutils.h"

namespace albumist {

struct IniFile::Impl {
  // Multiple keys are kept so that the first of two equal keys is the one read.
  CSimpleIniA ini{true, true, false};
};

IniFile::IniFile() : impl(std::make_unique<Impl>()) {
  impl->ini.SetQuotes(true);
  impl->ini.SetSpaces(false);
}
IniFile::~IniFile() = default;

bool IniFile::Load(const std::string& path) {
  impl->ini.Reset();
  return Append(path);
}

bool IniFile::Append(const std::string& path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return true;
  std::string text;
  if (StartsWith(bytes, kUtf8Bom) || (bytes.size() >= 2 && (bytes[0] == '\xFF' || bytes[0] == '\xFE'))) {
    if (!ReadTextFile(path, text)) return false;
  } else if (IsValidUtf8(bytes)) {
    text = std::move(bytes);
  } else {
    text = FromLegacyCodePage(bytes);
  }
  return impl->ini.LoadData(text.data(), text.size()) >= 0;
}

bool IniFile::Save(const std::string& path) const {
  std::string text;
  if (impl->ini.Save(text, false) < 0) return false;
  // The library ends lines with the platform's LF; the files are CR LF, as Windows wrote them.
  text = ReplaceAll(ReplaceAll(std::move(text), "\r\n", "\n"), "\n", "\r\n");
  std::string errorMsg;  // the caller only needs to know whether the file was written
  return WriteFileAtomically(path, kUtf8Bom + text, errorMsg);
}

bool IniFile::HasKey(const std::string& section, const std::string& key) const {
  return impl->ini.GetValue(section.c_str(), key.c_str(), nullptr) != nullptr;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& fallback) const {
  const char* value = impl->ini.GetValue(section.c_str(), key.c_str(), nullptr);
  return value ? std::string(value) : fallback;
}

int32_t IniFile::ReadInteger(const std::string& section, const std::string& key, int32_t fallback) const {
  return ParseInt32(ReadString(section, key, "")).value_or(fallback);
}

int64_t IniFile::ReadInt64(const std::string& section, const std::string& key, int64_t fallback) const {
  return ParseInt64(ReadString(section, key, "")).value_or(fallback);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
  auto value = ParseInt64(ReadString(section, key, ""));
  return value ? *value != 0 : fallback;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  impl->ini.SetValue(section.c_str(), key.c_str(), value.c_str(), nullptr, true);
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int64_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

}  // namespace albumist
