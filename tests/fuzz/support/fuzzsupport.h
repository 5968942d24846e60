#pragma once
// What the fuzz harnesses share: the process set-up, fresh folders, input splitting and the
// oracle's failure, which aborts so that libFuzzer (or the replay driver) keeps the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace albumist::fuzz {

// Registers the model classes and starts the image library, once per process.
void SetUpOnce();

std::string_view AsText(const uint8_t* data, size_t size);

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // With a trailing "/".
  const std::string& Path() const { return path; }
  std::string File(const std::string& relative) const { return path + relative; }
  // Writes bytes to a file directly in the folder and gives its full path.
  std::string Write(const std::string& name, std::string_view bytes) const;

 private:
  std::string path;
};

// Writes the bytes to the file, replacing it; the folder must exist.
void WriteBytes(const std::string& path, std::string_view bytes);

// Every file, folder and link below `folder` (links not followed), as relative paths, sorted;
// links end in " -> link".
std::vector<std::string> ListTree(const std::string& folder);

// The input cut at NUL bytes: "a\0b" gives {"a", "b"}, an empty input one empty part.
std::vector<std::string> SplitAtNul(std::string_view data);

// An oracle that does not hold: prints what and aborts.
[[noreturn]] void Fail(const std::string& what);
inline void Expect(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}
// Fails with both texts when they differ.
void ExpectSameText(const std::string& first, const std::string& second, const std::string& what);

}  // namespace albumist::fuzz
