#pragma once
// The client a journal test kills: started by this test program as a child of itself.
#include <string>

namespace albumist::test {

inline constexpr const char* kJournalChildFlag = "--journal-child";

// Opens work `workId` of the program folder in the design window, retypes the cover's title and
// says so once the journal holds it; then waits to be killed. Nonzero when it could not.
int RunJournalChild(const std::string& programFolder, const std::string& workId);

}  // namespace albumist::test
