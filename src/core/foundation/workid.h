#pragma once
// A work's id: 32 hex digits that name the work's folders, its database rows and the work the
// designer edits. Text from outside (a file, a database row, the command line, a page's call)
// becomes one only through Parse, so a WorkId never leads a folder path elsewhere.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/globalinfo.h"

namespace albumist {

class WorkId {
 public:
  // A fresh id: 32 upper-case hex digits.
  static WorkId New();
  // The id the text spells, or nothing unless it is exactly 32 hex digits.
  static std::optional<WorkId> Parse(std::string_view text);

  const std::string& Text() const { return text; }
  // The work folder: the configuration's work-folder template filled in, with trailing "/".
  std::string Folder(const TGlobalInfo& info) const;
  // The cart folder of the work sent to the cart under `cartKey`, with trailing "/".
  std::string CartFolder(const TGlobalInfo& info, const std::string& cartKey) const;
  // The export's staging folder, with trailing "/".
  std::string ExportFolder(const TGlobalInfo& info) const;

  friend bool operator==(const WorkId&, const WorkId&) = default;

 private:
  explicit WorkId(std::string checked) : text(std::move(checked)) {}
  std::string text;
};

}  // namespace albumist
