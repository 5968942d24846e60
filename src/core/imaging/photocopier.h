#pragma once
// The background copier of an import: puts full-size copies of the user's photos into the work
// folder's "Default" subfolder, from where saving and uploading take them.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

// Starts copying at once on its own thread. For each index i of the imported names it copies
// localList[i] to "<work folder>/Default/<file name of importedList[i]>", never replacing an
// existing file; failures (missing photo, existing copy) are skipped. The copier works on its own
// snapshot of the two lists. The owner keeps it alive: destroying it waits until every photo is
// copied, so an import's photos are never left half done.
class TCopyFile {
 public:
  TCopyFile(std::string workFolder, std::vector<std::string> importedList, std::vector<std::string> localList);
  ~TCopyFile();
  TCopyFile(const TCopyFile&) = delete;
  TCopyFile& operator=(const TCopyFile&) = delete;

  bool Finished() const { return finished_.load(); }
  // Blocks until the copier is done.
  void WaitFor();
  // Photos copied so far (skipped ones do not count).
  int CopiedCount() const { return copied_.load(); }

 private:
  void Execute();

  const std::string FUserWorkRoot;
  const std::vector<std::string> FImportedList;
  const std::vector<std::string> FLocalList;
  std::atomic<bool> finished_{false};
  std::atomic<int> copied_{0};
  std::thread thread_;  // last: starts once every field above is ready
};
