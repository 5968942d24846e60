#pragma once
// A page that shows the catalogue in memory. The main window replaces the catalogue when the
// stored or downloaded one arrives and tells the open page through this, without knowing which
// page it is.

namespace albumist::gui {

class CatalogueWatcher {
 public:
  virtual ~CatalogueWatcher() = default;
  // The session's catalogue was replaced; what the page shows from it is built again.
  virtual void CatalogueArrived() = 0;
};

}  // namespace albumist::gui
