/*
 * File and folder helpers built on std::filesystem and POSIX calls; path-taking routines first
 * turn backslashes into slashes. They pass error_codes, so failures show up as false, -1 or no
 * effect rather than exceptions. Reading goes from ReadFileBytes to ReadTextFile, which strips a
 * UTF-8 byte-order mark or converts UTF-16 through ConvertEncoding. Writing either truncates
 * through a stream in SaveTextUtf8, or goes through a temporary file and a rename in
 * WriteFileAtomically.
 */
#include "foundation/fileutils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/codepage.h"
#include "foundation/textutils.h"

namespace albumist {

namespace fs = std::filesystem;

void DeleteFolder(const std::string& folder, bool recursive) {
  std::error_code ec;
  fs::path root(albumist::NormalizeSeparators(folder));
  // symlink_status means a link to a folder is never treated as a folder to empty.
  if (!fs::is_directory(fs::symlink_status(root, ec))) return;
  std::vector<fs::path> entries;
  // Entries are collected before anything is removed, so deleting does not disturb the directory
  // iteration.
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  for (const auto& entry : entries) {
    auto status = fs::symlink_status(entry, ec);
    // Read-only entries are made writable first, as the old platform cleared attributes.
    if (!fs::is_symlink(status)) fs::permissions(entry, fs::perms::owner_write, fs::perm_options::add, ec);
    if (fs::is_directory(status)) {
      // Without `recursive`, subfolders stay, and the final remove of the root then fails through
      // `ec`.
      if (recursive) DeleteFolder(entry.string(), true);
      continue;
    }
    fs::remove(entry, ec);
  }
  // The remove only succeeds on an emptied folder; otherwise the error stays in `ec`.
  fs::remove(root, ec);
}

void FindFilesContaining(const std::string& folder, const std::string& text, std::vector<std::string>& list) {
  std::error_code ec;
  std::string base = albumist::NormalizeSeparators(folder);
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    // is_directory follows links, so a link to a folder is skipped too.
    if (it->is_directory(ec)) continue;
    std::string name = it->path().filename().string();
    if (albumist::ContainsIgnoreCase(name, text)) list.push_back(base + "/" + name);
  }
}

int32_t GetFileSizeOf(const std::string& fileName) {
  std::error_code ec;
  auto size = fs::file_size(albumist::NormalizeSeparators(fileName), ec);
  if (ec) return -1;
  return static_cast<int32_t>(static_cast<uint32_t>(size));
}

void SaveTextUtf8(const std::string& text, const std::string& fileName) {
  fs::path path(albumist::NormalizeSeparators(fileName));
  if (path.filename().empty()) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string NormalizeSeparators(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string FileNameOf(const std::string& path) {
  // Both separators count, so "a\\b/c.txt" gives "c.txt" and "dir/" gives "".
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string WithTrailingSlash(std::string path) {
  path = NormalizeSeparators(std::move(path));
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path != "/") path += '/';
  return path;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(NormalizeSeparators(path), ec);
}

bool FolderExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(NormalizeSeparators(path), ec);
}

bool EnsureFolder(const std::string& folder) {
  std::error_code ec;
  fs::path path(NormalizeSeparators(folder));
  fs::create_directories(path, ec);
  // An already existing folder also counts as success, since the result is checked afterwards
  // rather than taken from create_directories.
  return fs::is_directory(path, ec);
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  std::ifstream in(NormalizeSeparators(path), std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // Only a read error fails here.
  if (in.bad()) return false;
  bytes = buffer.str();
  return true;
}

bool ReadTextFile(const std::string& path, std::string& text) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  if (StartsWith(bytes, kUtf8Bom)) {
    text = bytes.substr(3);
    return true;
  }
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
    return ConvertEncoding(bytes.substr(2), "UTF-16LE", "UTF-8", text);
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF)
    return ConvertEncoding(bytes.substr(2), "UTF-16BE", "UTF-8", text);
  // Without a byte-order mark, the bytes are taken as UTF-8 unchecked.
  text = std::move(bytes);
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& errorMsg) {
  fs::path target(NormalizeSeparators(path));
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // The temporary file sits beside the target, on the same filesystem, so the rename replaces the
  // target in one step.
  std::string tmpl = target.string() + ".tmp-XXXXXX";
  int fd = mkstemp(tmpl.data());
  if (fd < 0) {
    errorMsg = "cannot create a temporary file beside " + target.string();
    return false;
  }
  size_t written = 0;
  bool ok = true;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) {
      ok = false;
      break;
    }
    written += static_cast<size_t>(n);
  }
  // Syncing before the rename puts the contents on disk before the name points at them.
  ok = ok && ::fsync(fd) == 0;
  // close is evaluated first, so the descriptor is closed even after a failed write.
  ok = (::close(fd) == 0) && ok;
  if (ok) {
    ::chmod(tmpl.c_str(), 0644);
    fs::rename(tmpl, target, ec);
    ok = !ec;
  }
  if (!ok) {
    // The temporary file is removed on any failure so none is left behind.
    fs::remove(tmpl, ec);
    errorMsg = "cannot write " + target.string();
  }
  return ok;
}

bool CopyFileTo(const std::string& from, const std::string& to, bool overwrite) {
  std::error_code ec;
  auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
  // With overwrite off, an existing target makes copy_file fail.
  return fs::copy_file(NormalizeSeparators(from), NormalizeSeparators(to), options, ec) && !ec;
}

}  // namespace albumist
