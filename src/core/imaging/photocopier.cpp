#include "imaging/photocopier.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "app/fileutils.h"
#include "app/safenames.h"
#include "app/textutils.h"

namespace fs = std::filesystem;

namespace {

// Copies beside the target first and links it into place only when complete: an interrupted copy
// never leaves half a photo under a name that, by the never-replace rule, would stay forever.
bool copyWithoutReplacing(const std::string& from, const std::string& to) {
  std::error_code ec;
  if (fs::exists(to, ec)) return false;
  std::string part = to + ".part-XXXXXX";
  int fd = ::mkstemp(part.data());
  if (fd < 0) return false;
  ::close(fd);
  bool copied = albumist::CopyFileTo(from, part, true);
  bool placed = false;
  if (copied) {
    if (::link(part.c_str(), to.c_str()) == 0) {
      placed = true;
    } else if (errno != EEXIST && !fs::exists(to, ec)) {
      // File systems without hard links.
      fs::rename(part, to, ec);
      placed = !ec;
    }
  }
  fs::remove(part, ec);
  return placed;
}

std::string fileNamePart(const std::string& path) {
  return fs::path(albumist::NormalizeSeparators(path)).filename().string();
}

}  // namespace

TCopyFile::TCopyFile(std::string workFolder, std::vector<std::string> importedList, std::vector<std::string> localList)
    : FUserWorkRoot(std::move(workFolder)),
      FImportedList(std::move(importedList)),
      FLocalList(std::move(localList)),
      thread_([this] { Execute(); }) {}

TCopyFile::~TCopyFile() { WaitFor(); }

void TCopyFile::WaitFor() {
  if (thread_.joinable()) thread_.join();
}

void TCopyFile::Execute() {
  try {
    for (size_t i = 0; i < FImportedList.size() && i < FLocalList.size(); ++i) {
      std::string name = fileNamePart(FImportedList[i]);
      // The names come from list files; a name that is no plain file name could leave the folder.
      if (!albumist::IsSafeFileName(name)) continue;
      std::string target = albumist::FillTemplate("%s/Default/%s", {FUserWorkRoot, name});
      if (copyWithoutReplacing(albumist::NormalizeSeparators(FLocalList[i]), target)) ++copied_;
    }
  } catch (...) {
    // A thread entry must never take the process down; the photos not copied stay missing.
  }
  finished_ = true;
}
