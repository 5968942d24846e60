#pragma once
// What a page or dialog may ask of the main window. The main window implements it; GUI tests
// implement it with a small recorder.
#include "foundation/goodtypes.h"
#include "gui/base/clientsession.h"

class QWidget;

namespace albumist::gui {

class PageHost {
 public:
  virtual ~PageHost() = default;
  virtual ClientSession& Session() = 0;
  // Requests another page; the main window opens it once the caller has returned to the event
  // loop.
  virtual void SetNextWorkStep(TWorkStep step) = 0;
  // The main window's login action: the login dialog when nobody is logged in, then the title
  // bar arranged again. True when somebody is logged in afterwards.
  virtual bool RunLogin() = 0;
  // The window dialogs are centred on and owned by.
  virtual QWidget* DialogParent() = 0;
  // A shop page loaded: what failed for want of the shop (the catalogue refresh) runs again.
  virtual void ShopAnswered() = 0;
};

}  // namespace albumist::gui
