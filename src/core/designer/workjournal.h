#pragma once
// The journal of a work being designed: the page's latest book text ("KeepJournal"), kept in
// "journal.xml" beside "book.xml" and never in its place, so that a client that is killed or
// crashes can offer the customer's unsaved changes back on the next open of the work.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/log.h"
#include "model/workmodel.h"

namespace albumist {

inline constexpr const char* kJournalFileName = "journal.xml";
inline constexpr const char* kRestoreQuestion = "发现上次未保存的修改，是否恢复？";

// "journal.xml" in the work folder.
std::string JournalPathOf(const std::string& workFolder);
bool HasJournal(const std::string& workFolder);
// Replaces the journal with the page's book text (byte-order mark in front); a temporary file
// is renamed over it, so a kill never leaves half a journal.
bool WriteJournal(const std::string& workFolder, const std::string& xmlBook, std::string& errorMsg);
// Removes the journal and any temporary file a write that was cut off left beside it.
void DiscardJournal(const std::string& workFolder);

// The journal converted as a save converts the page's book text: the work's XML text (what a
// save writes to "book.xml") and its document. False with the reason when there is no journal or
// it is no work with pages.
bool ConvertJournal(const std::string& workFolder, std::string& xml, TBook& book, std::string& errorMsg);

// What the journal of a work folder holds.
enum class JournalState {
  None,       // no journal
  Unusable,   // does not convert into a work with pages
  Unchanged,  // converts into exactly what "book.xml" holds: nothing to restore
  Restorable,
};
// Reads the journal and converts it as a save converts the page's book text; `book` receives
// the document when the state is Restorable. `errorMsg` says why a journal is Unusable.
JournalState ReadJournal(const std::string& workFolder, std::unique_ptr<TBook>& book, std::string& errorMsg);

// The journal as a design session keeps it: written on each "KeepJournal", and removed by a
// successful save unless the page kept a different book after handing that save its work.
class WorkJournal {
 public:
  WorkJournal(DayLog log, std::string workFolder) : log(std::move(log)), workFolder(std::move(workFolder)) {}

  void Keep(const std::string& xmlBook);
  // The page handed `xmlBook` to a save that starts now.
  void HandedOver(const std::string& xmlBook);
  // The save that started at the last hand-over succeeded.
  void SaveSucceeded();
  void Discard() { DiscardJournal(workFolder); }

 private:
  const DayLog log;
  const std::string workFolder;
  uint64_t writes = 0;
  uint64_t writesAtHandOver = 0;
  std::string lastKept;
  std::string handedOver;
};

}  // namespace albumist
