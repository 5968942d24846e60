#pragma once
// A fresh folder below the system's temporary folder, removed with everything in it.
#include <string>

namespace albumist::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // With a trailing "/".
  const std::string& path() const { return path_; }
  std::string file(const std::string& relative) const { return path_ + relative; }
  // Writes bytes to a file below the folder, creating subfolders.
  std::string write(const std::string& relative, const std::string& bytes) const;
  std::string read(const std::string& relative) const;

 private:
  std::string path_;
};

}  // namespace albumist::test
