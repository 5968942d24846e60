/*
 * Creates a uniquely named folder with mkdtemp, hands out paths below it that end in "/", and
 * removes the whole tree when the object goes. FilesIn and FileBytes read any folder or file and
 * report failure only as an empty result.
 */
#include "support/tempdir.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace albumist::test {

TempDir::TempDir() : TempDir(fs::temp_directory_path().string()) {}

TempDir::TempDir(const std::string& parentFolder) {
  fs::create_directories(parentFolder);
  std::string tmpl = (fs::path(parentFolder) / "albumist-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in the buffer and creates the folder, so tmpl holds the real name
  // afterwards; failure throws rather than leaving path empty.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary folder");
  path = tmpl + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  // Owner permissions are added back to the top folder before removal so remove_all can enter it;
  // every error goes to ec, so the destructor never throws.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
  fs::path p = fs::path(path) / relative;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
  return p.string();
}

std::string TempDir::Read(const std::string& relative) const {
  std::ifstream in(fs::path(path) / relative, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code form turns a missing or unreadable folder into an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace albumist::test
