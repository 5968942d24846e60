/*
 * Checks outside names piece by piece: a path is split at its separators, every part must pass the
 * bare-name test, and only then is it joined below the folder.
 */
#include "foundation/safenames.h"

#include "foundation/fileutils.h"
#include "foundation/textutils.h"

namespace albumist {

bool IsSafeFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
  return true;
}

bool IsSafeRelativePath(const std::string& path) {
  std::string p = NormalizeSeparators(path);
  // A leading "/" would make the path absolute; "C:\x" also fails, because its part "C:" holds
  // ':'.
  if (p.empty() || p.front() == '/') return false;
  for (const auto& part : Split(p, '/'))
    if (!IsSafeFileName(part)) return false;
  return true;
}

std::optional<std::string> JoinInside(const std::string& folder, const std::string& relativePath) {
  if (!IsSafeRelativePath(relativePath)) return std::nullopt;
  return WithTrailingSlash(folder) + NormalizeSeparators(relativePath);
}

}  // namespace albumist
