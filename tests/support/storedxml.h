#pragma once
// The stored text of an object, for tests that compare it: a failed write fails the test.
#include <string>
#include <string_view>

namespace albumist {
class TMPersistent;
}  // namespace albumist

namespace albumist::test {

std::string StoredXml(std::string_view rootName, const TMPersistent& obj);

}  // namespace albumist::test
