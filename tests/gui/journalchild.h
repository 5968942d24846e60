#pragma once
// The client a journal test kills: started by this test program as a child of itself.
#include <string>

namespace albumist::test {

inline constexpr const char* kJournalChildFlag = "--journal-child";
// In place of a work id: a new work of the template 1001, never saved.
inline constexpr const char* kJournalChildNewWork = "new";

// Opens work `workId` of the program folder (or a new work) in the design window, retypes the
// cover's title and says so once the journal holds it; then waits to be killed. Nonzero when it
// could not.
int RunJournalChild(const std::string& programFolder, const std::string& workId);

}  // namespace albumist::test
