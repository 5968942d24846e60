#pragma once
// The client's configuration pointed at a shop, for tests that run a client against one.
#include <string>

namespace albumist::test {

// The lines of a client's "AlbumistConfig.INI" that point every shop address at `host`, then
// `extraLines` (each ending in CR LF).
std::string ClientSettingsFor(const std::string& host, const std::string& extraLines = "");

}  // namespace albumist::test
