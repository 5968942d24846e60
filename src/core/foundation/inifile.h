#pragma once
// INI files ("AlbumistConfig.INI", "Config.INI"), read and written as the Windows profile
// routines did: a value in double quotes loses them, of two equal keys in a section the first
// counts, and files are written as "key=value" lines with CR LF. Reads UTF-8 (with or without
// byte-order mark), UTF-16 and legacy-code-page files alike; writes UTF-8 with byte-order mark.
#include <cstdint>
#include <memory>
#include <string>

namespace albumist {

class IniFile {
 public:
  IniFile();
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // A missing file is not an error: the file is simply empty. False only when it cannot be parsed.
  bool Load(const std::string& path);
  // Reads another file after what is loaded: of a key in both, the earlier one counts.
  bool Append(const std::string& path);
  bool Save(const std::string& path) const;

  bool HasKey(const std::string& section, const std::string& key) const;
  std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;
  // Decimal integers; anything that does not parse gives the fallback.
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t fallback) const;
  int64_t ReadInt64(const std::string& section, const std::string& key, int64_t fallback) const;
  // Integers: 0 false, anything else true; unparsable gives the fallback.
  bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;

  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int64_t value);
  void WriteBool(const std::string& section, const std::string& key, bool value);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace albumist
