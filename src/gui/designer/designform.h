#pragma once
// The design window: the work designer page in a movie player, answered by a design session
// over the current work.
#include "designer/designsession.h"
#include "gui/designer/moviewindow.h"

namespace albumist::gui {

class TDesignForm : public MovieWindow {
  Q_OBJECT
 public:
  // The current work of the session must be set up (document loaded) before.
  TDesignForm(PageHost& host, QWidget* parent = nullptr);

  void Preview() override;
  void SaveAllPreviews() override;
  void Export() override;
  // The main window's save and add-to-cart actions.
  void Save();
  void AddToCart();

  DesignSession* Session() const { return session; }

 private:
  DesignSession* session = nullptr;  // owned by the window
  // The session while the window asks whether to restore the work's journal, before the page.
  std::unique_ptr<DesignSession> waitingSession;
};

}  // namespace albumist::gui
