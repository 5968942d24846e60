#pragma once
// Names that come from outside (servers, movies, archives, list files) must stay inside the
// folder they are meant for.
#include <optional>
#include <string>

namespace albumist {

// A bare file name: not empty, not "." or "..", no separator, no drive letter, no NUL.
bool IsSafeFileName(const std::string& name);
// A relative path of safe names separated by "/" or "\": no "..", nothing absolute.
bool IsSafeRelativePath(const std::string& path);
// folder + "/" + relativePath when the relative path is safe; nullopt otherwise.
std::optional<std::string> JoinInside(const std::string& folder, const std::string& relativePath);

}  // namespace albumist
