#pragma once
// A strict XML 1.0 parser outside our own code: Python's expat, run as its own process, refuses
// what pugixml lets pass (character references to control characters, bytes that are not UTF-8).
#include <string>
#include <vector>

namespace albumist::test {

// Parses each document (bytes, a byte-order mark allowed) and returns one line per document
// that is refused, naming its index and expat's reason; empty when every one parses. When the
// parser cannot be run at all, says so, which fails a test that expects "".
std::string StrictXmlProblems(const std::vector<std::string>& documents);

}  // namespace albumist::test
