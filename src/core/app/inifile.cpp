/*
 * Wraps SimpleIni for the client's configuration files. load works out the file's encoding and
 * hands UTF-8 text to the parser. save writes UTF-8 with a BOM and CR LF line ends through an
 * atomic write. The typed reads parse the stored text and give the caller's fallback when the key
 * is absent or the text does not parse; the typed writes store text that those reads take back.
 */
#include "app/inifile.h"

// Text is turned into UTF-8 before it reaches the parser, so no converter is needed.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include "app/codepage.h"
#include "app/fileutils.h"
#include "app/textutils.h"

namespace albumist {

struct IniFile::Impl {
  // Multiple keys are kept so that the first of two equal keys is the one read.
  CSimpleIniA ini{true, true, false};
};

IniFile::IniFile() : impl_(std::make_unique<Impl>()) {
  // Quotes around values are stripped on load. Keys are saved as "key=value" with no spaces around
  // "=".
  impl_->ini.SetQuotes(true);
  impl_->ini.SetSpaces(false);
}
IniFile::~IniFile() = default;

bool IniFile::load(const std::string& path) {
  // Cleared first, so a missing or failed file never leaves the previous file's keys behind.
  impl_->ini.Reset();
  std::string bytes;
  // A missing or unreadable file is not an error: the data stays empty and every read returns its
  // fallback.
  if (!ReadFileBytes(path, bytes)) return true;
  std::string text;
  // A UTF-8 BOM, or a first byte 0xFF or 0xFE (a UTF-16 BOM start), goes through ReadTextFile.
  // BOM-less valid UTF-8 is used as is, and anything else is taken as the legacy code page and
  // converted.
  if (StartsWith(bytes, kUtf8Bom) || (bytes.size() >= 2 && (bytes[0] == '\xFF' || bytes[0] == '\xFE'))) {
    if (!ReadTextFile(path, text)) return false;
  } else if (IsValidUtf8(bytes)) {
    text = std::move(bytes);
  } else {
    text = FromLegacyCodePage(bytes);
  }
  // LoadData reports errors as negative codes.
  return impl_->ini.LoadData(text.data(), text.size()) >= 0;
}

bool IniFile::save(const std::string& path) const {
  std::string text;
  if (impl_->ini.Save(text, false) < 0) return false;
  // The library ends lines with the platform's LF; the files are CR LF, as Windows wrote them.
  text = ReplaceAll(ReplaceAll(std::move(text), "\r\n", "\n"), "\n", "\r\n");
  return WriteFileAtomically(path, kUtf8Bom + text);
}

bool IniFile::hasKey(const std::string& section, const std::string& key) const {
  // The nullptr default tells an absent key apart from one whose value is empty.
  return impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr) != nullptr;
}

std::string IniFile::readString(const std::string& section, const std::string& key, const std::string& fallback) const {
  const char* value = impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
  return value ? std::string(value) : fallback;
}

int32_t IniFile::readInteger(const std::string& section, const std::string& key, int32_t fallback) const {
  // Reading with "" as fallback makes an absent key fail the parse, which then yields the caller's
  // fallback.
  return ParseInt32(readString(section, key, "")).value_or(fallback);
}

int64_t IniFile::readInt64(const std::string& section, const std::string& key, int64_t fallback) const {
  return ParseInt64(readString(section, key, "")).value_or(fallback);
}

bool IniFile::readBool(const std::string& section, const std::string& key, bool fallback) const {
  auto value = ParseInt64(readString(section, key, ""));
  // Any parsed non-zero integer is true and "0" is false. Text ParseInt64 rejects gives the
  // fallback.
  return value ? *value != 0 : fallback;
}

void IniFile::writeString(const std::string& section, const std::string& key, const std::string& value) {
  // The final true replaces an existing value. Although multiple keys are allowed, a write never
  // adds a second entry for the same key.
  impl_->ini.SetValue(section.c_str(), key.c_str(), value.c_str(), nullptr, true);
}

void IniFile::writeInteger(const std::string& section, const std::string& key, int64_t value) {
  writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(const std::string& section, const std::string& key, bool value) {
  // Stored as "1"/"0", which readBool reads back.
  writeString(section, key, value ? "1" : "0");
}

void IniFile::eraseKey(const std::string& section, const std::string& key) {
  impl_->ini.Delete(section.c_str(), key.c_str());
}

}  // namespace albumist
