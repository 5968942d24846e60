#include "store/cataloguerefresh.h"

namespace albumist {

std::optional<std::string> CatalogueRefresh::Ended(bool success, bool storedProducts) {
  running = false;
  failed = !success;
  if (success) {
    if (!told) return std::nullopt;
    told = false;
    return std::string();
  }
  if (told) return std::nullopt;  // once: a retry that fails again says nothing new
  told = true;
  return std::string(storedProducts ? kCatalogueOldNotice : kCatalogueMissingNotice);
}

}  // namespace albumist
