#pragma once
// A fresh folder below the system's temporary folder, removed with everything in it.
#include <string>
#include <vector>

namespace albumist::test {

class TempDir {
 public:
  TempDir();
  // Below `parentFolder` instead (made when missing), for a folder that must share its file
  // system with another.
  explicit TempDir(const std::string& parentFolder);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // With a trailing "/".
  const std::string& Path() const { return path; }
  std::string File(const std::string& relative) const { return path + relative; }
  // Writes bytes to a file below the folder, creating subfolders.
  std::string Write(const std::string& relative, const std::string& bytes) const;
  std::string Read(const std::string& relative) const;

 private:
  std::string path;
};

// The names of the entries directly in `folder`, sorted; empty when it cannot be read.
std::vector<std::string> FilesIn(const std::string& folder);
// The file's bytes; empty when it cannot be read.
std::string FileBytes(const std::string& path);

}  // namespace albumist::test
