#pragma once
// What a program wrote to its day log today, for tests that check a failure left its detail there.
#include <string>
#include <vector>

namespace albumist::test {

// Lines of today's day log below the program folder (with their time prefix), empty lines left out.
std::vector<std::string> DayLogLines(const std::string& programFolder);

}  // namespace albumist::test
