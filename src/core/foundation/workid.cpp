/*
 * Creates and checks work ids and turns one into folder paths by filling the configuration's
 * folder templates. Parse accepts exactly 32 digits of either case. Each folder method passes the
 * id as the template's first value.
 */
#include "foundation/workid.h"

#include "foundation/digest.h"
#include "foundation/textutils.h"

namespace albumist {

WorkId WorkId::New() { return WorkId(NewGuidKey()); }

std::optional<WorkId> WorkId::Parse(std::string_view text) {
  if (text.size() != 32) return std::nullopt;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return std::nullopt;
  return WorkId(std::string(text));
}

std::string WorkId::Folder(const TGlobalInfo& info) const { return FillTemplate(info.FWorkRoot, {text}); }

std::string WorkId::CartFolder(const TGlobalInfo& info, const std::string& cartKey) const {
  // The cart key fills the template's second placeholder.
  return FillTemplate(info.FCardRoot, {text, cartKey});
}

std::string WorkId::ExportFolder(const TGlobalInfo& info) const { return FillTemplate(info.FTempExportRoot, {text}); }

}  // namespace albumist
