#include "designer/workjournal.h"

#include <filesystem>

#include "foundation/fileutils.h"
#include "designer/flexxml.h"
#include "store/workfiles.h"

namespace albumist {
namespace fs = std::filesystem;

std::string JournalPathOf(const std::string& workFolder) { return WithTrailingSlash(workFolder) + kJournalFileName; }

bool HasJournal(const std::string& workFolder) { return FileExists(JournalPathOf(workFolder)); }

bool WriteJournal(const std::string& workFolder, const std::string& xmlBook, std::string& errorMsg) {
  return WriteFileAtomically(JournalPathOf(workFolder), kUtf8Bom + xmlBook, errorMsg);
}

void DiscardJournal(const std::string& workFolder) {
  std::error_code ec;
  fs::remove(JournalPathOf(workFolder), ec);
  // A write cut off by a kill leaves its temporary file; it was never the journal.
  const std::string tempPrefix = std::string(kJournalFileName) + ".tmp-";
  for (const auto& entry : fs::directory_iterator(WithTrailingSlash(workFolder), ec))
    if (entry.path().filename().string().rfind(tempPrefix, 0) == 0) fs::remove(entry.path(), ec);
}

bool ConvertJournal(const std::string& workFolder, std::string& xml, TBook& book, std::string& errorMsg) {
  std::string text;
  if (!ReadTextFile(JournalPathOf(workFolder), text)) {
    errorMsg = "cannot read " + JournalPathOf(workFolder);
    return false;
  }
  if (!FlexXMLToBookXML(text, xml, book, errorMsg)) return false;
  // The page never holds a work without pages; restoring one would empty the customer's work.
  if (book.Pages.empty()) {
    errorMsg = "the journal holds no pages";
    return false;
  }
  return true;
}

JournalState ReadJournal(const std::string& workFolder, std::unique_ptr<TBook>& book, std::string& errorMsg) {
  if (!HasJournal(workFolder)) return JournalState::None;
  auto converted = std::make_unique<TBook>();
  std::string xml;
  if (!ConvertJournal(workFolder, xml, *converted, errorMsg)) return JournalState::Unusable;
  std::string saved;
  if (ReadFileBytes(WithTrailingSlash(workFolder) + kBookFileName, saved) && saved == kUtf8Bom + xml)
    return JournalState::Unchanged;
  book = std::move(converted);
  return JournalState::Restorable;
}

void WorkJournal::Keep(const std::string& xmlBook) {
  std::string errorMsg;
  if (!WriteJournal(workFolder, xmlBook, errorMsg)) {
    WriteLog(log, "保存修改记录失败，原因：" + errorMsg);
    return;
  }
  ++writes;
  lastKept = xmlBook;
}

void WorkJournal::HandedOver(const std::string& xmlBook) {
  writesAtHandOver = writes;
  handedOver = xmlBook;
}

void WorkJournal::SaveSucceeded() {
  // A book the page kept after the hand-over, and not the one saved, is newer than book.xml.
  if (writes == writesAtHandOver || lastKept == handedOver) Discard();
}

}  // namespace albumist
