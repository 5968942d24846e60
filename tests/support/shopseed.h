#pragma once
// The demo shop's sample pictures and fonts, drawn once by the build (shopd --prepare) for all
// tests: a test's shop finds them in its new data folder and starts without drawing them again.
#include <string>

namespace albumist::test {

// Links (or, across file systems, copies) the drawn pictures and fonts into `dataDir`. What is
// missing, because the build drew nothing or the shop asks for more, the shop draws itself.
void SeedShopFolder(const std::string& dataDir);

}  // namespace albumist::test
