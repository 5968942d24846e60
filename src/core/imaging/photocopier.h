#pragma once
// The background copier of an import: puts full-size copies of the user's photos into the work
// folder's "Default" subfolder, from where saving and uploading take them.
#include <atomic>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "foundation/backgroundworker.h"

namespace albumist {

// For each index i of the imported names, in order, copies localList[i] to
// "<work folder>/Default/<file name of importedList[i]>", never replacing an existing file;
// failures (missing photo, existing copy, a name that is no plain file name) are skipped. A copy
// appears under its name only when complete. A stop request is honoured before each photo, so
// the photo in progress is finished. `copied` (when set) hears the index of each photo copied.
// Returns the number of photos copied.
int CopyImportedPhotos(const std::string& workFolder, const std::vector<std::string>& importedList,
                       const std::vector<std::string>& localList, const std::stop_token& stop,
                       const std::function<void(size_t index)>& copied = {});

// Runs CopyImportedPhotos on its own thread from the moment it is made, on its own snapshot of
// the two lists. Destroying it stops the copying after the photo in progress.
class TCopyFile {
 public:
  // `log` receives what ends the copier early (an unexpected error).
  TCopyFile(const albumist::DayLog& log, std::string workFolder, std::vector<std::string> importedList,
            std::vector<std::string> localList);
  ~TCopyFile() = default;
  TCopyFile(const TCopyFile&) = delete;
  TCopyFile& operator=(const TCopyFile&) = delete;

  bool Finished() const { return worker.Finished(); }
  // Blocks until every photo has been handled.
  void WaitFor() { worker.Join(); }
  // Photos copied so far (skipped ones do not count).
  int CopiedCount() const { return copiedCount.load(); }

 private:
  const std::string FUserWorkRoot;
  const std::vector<std::string> FImportedList;
  const std::vector<std::string> FLocalList;
  std::atomic<int> copiedCount{0};
  albumist::BackgroundWorker worker;  // last: starts once every field above is ready
};

}  // namespace albumist
