#include "imaging/photocopier.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "foundation/fileutils.h"
#include "foundation/safenames.h"
#include "foundation/textutils.h"

namespace albumist {

namespace fs = std::filesystem;

namespace {

// Copies beside the target first and links it into place only when complete: an interrupted copy
// never leaves half a photo under a name that, by the never-replace rule, would stay forever.
bool CopyWithoutReplacing(const std::string& from, const std::string& to) {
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

}  // namespace

int CopyImportedPhotos(const std::string& workFolder, const std::vector<std::string>& importedList,
                       const std::vector<std::string>& localList, const std::stop_token& stop,
                       const std::function<void(size_t index)>& copied) {
  int count = 0;
  for (size_t i = 0; i < importedList.size() && i < localList.size() && !stop.stop_requested(); ++i) {
    std::string name = FileNameOf(importedList[i]);
    // The names come from list files; a name that is no plain file name could leave the folder.
    if (!IsSafeFileName(name)) continue;
    std::string target = FillTemplate("%s/Default/%s", {workFolder, name});
    if (!CopyWithoutReplacing(NormalizeSeparators(localList[i]), target)) continue;
    ++count;
    if (copied) copied(i);
  }
  return count;
}

TCopyFile::TCopyFile(const albumist::DayLog& log, std::string workFolder, std::vector<std::string> importedList,
                     std::vector<std::string> localList)
    : FUserWorkRoot(std::move(workFolder)),
      FImportedList(std::move(importedList)),
      FLocalList(std::move(localList)),
      worker("photo copier", log, albumist::MainThreadPort(), [this](std::stop_token stop) {
        albumist::CopyImportedPhotos(FUserWorkRoot, FImportedList, FLocalList, stop, [this](size_t) { ++copiedCount; });
      }) {}

}  // namespace albumist
