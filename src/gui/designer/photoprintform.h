#pragma once
// The photo-print window: the photo-print designer page in a movie player, answered by a
// photo-print session over the current work. The page saves on its own; the window only asks
// it to when the customer leaves unsaved prints.
#include "designer/photoprintsession.h"
#include "gui/designer/moviewindow.h"

namespace albumist::gui {

class TFlashPhototForm : public MovieWindow {
  Q_OBJECT
 public:
  // The current work of the session must be set up before.
  TFlashPhototForm(PageHost& host, QWidget* parent = nullptr);

  // The editor bar is not shown in the photo step; its actions do nothing here.
  void Preview() override {}
  void SaveAllPreviews() override {}
  void Export() override {}

  PhotoPrintSession* Session() const { return session; }

 private:
  PhotoPrintSession* session = nullptr;  // owned by the window
};

}  // namespace albumist::gui
