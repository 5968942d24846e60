/*
 * Sets up the process once and gives each harness run a fresh temporary folder to write, list and
 * remove, plus input splitting and oracle checks. A harness calls SetUpOnce first, then makes a
 * TempFolder whose destructor removes the whole tree when the run returns. Expect and
 * ExpectSameText both go through Fail, which prints to stderr and aborts, so the broken input is
 * the one kept.
 */
#include "support/fuzzsupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include "imaging/imagecodec.h"
#include "model/modelclasses.h"

namespace albumist::fuzz {

namespace fs = std::filesystem;

void SetUpOnce() {
  static std::once_flag once;
  // call_once runs the model registration and the image-library start a single time, even when
  // several threads get here together.
  std::call_once(once, [] {
    RegisterModelClasses();
    images::EnsureImageLibrary();
  });
}

std::string_view AsText(const uint8_t* data, size_t size) {
  // An empty input gives a default view whatever the data pointer holds.
  return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

TempFolder::TempFolder() {
  // mkdtemp replaces the six X characters in place, so it needs this writable copy. The trailing
  // "/" lets File append names directly.
  std::string pattern = (fs::temp_directory_path() / "albumist-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) Fail("cannot make a temporary folder below " + fs::temp_directory_path().string());
  path = pattern + "/";
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Errors go into ec and are dropped, so the destructor never throws.
  fs::remove_all(path, ec);
}

std::string TempFolder::Write(const std::string& name, std::string_view bytes) const {
  WriteBytes(File(name), bytes);
  return File(name);
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out.flush()) Fail("cannot write " + path);
}

std::vector<std::string> ListTree(const std::string& folder) {
  std::vector<std::string> entries;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::string relative = fs::relative(it->path(), folder, ec).string();
    if (it->is_symlink(ec)) relative += " -> link";
    entries.push_back(relative);
  }
  // Any iteration error ends the loop early, and the listing then aborts instead of returning a
  // partial list.
  if (ec) Fail("cannot list " + folder + ": " + ec.message());
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::vector<std::string> SplitAtNul(std::string_view data) {
  // Starting with one empty part is why an empty input gives {""} and a trailing NUL gives a
  // trailing empty part, as "a\0" gives {"a", ""}.
  std::vector<std::string> parts(1);
  for (char c : data) {
    if (c == '\0')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "oracle failed: %s\n", what.c_str());
  // abort does not flush streams, so the message is flushed first.
  std::fflush(stderr);
  std::abort();
}

void ExpectSameText(const std::string& first, const std::string& second, const std::string& what) {
  if (first == second) return;
  Fail(what + "\n--- first:\n" + first + "\n--- second:\n" + second);
}

}  // namespace albumist::fuzz
