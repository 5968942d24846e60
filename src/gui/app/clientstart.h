#pragma once
// The design client's start, as main makes it and the window walks make it again: the
// application's name and looks once per process, then per start the data module, the session the
// windows share and the main window.
#include <string>

#include "foundation/appcontext.h"
#include "gui/base/clientsession.h"
#include "gui/app/mainwindow.h"
#include "store/maindata.h"

class QApplication;

namespace albumist::gui {

// Once per process, after the application object: its name, title and icon, the looks from the
// program folder's style sheets, Qt's own texts in Chinese.
void SetUpClientApplication(QApplication& app, const std::string& programFolder);

// The design client over a program's context (its ports installed): the data module, which
// opens the local database, the session, and the main window, not yet shown. They go in reverse
// order.
struct DesignClient {
  explicit DesignClient(AppContext& context);
  DesignClient(const DesignClient&) = delete;
  DesignClient& operator=(const DesignClient&) = delete;

  TMainData data;

 private:
  // Opens the database before anything below uses it.
  struct Opened {
    explicit Opened(TMainData& data) { data.DataModuleCreate(); }
  } opened;

 public:
  ClientSession session;
  TMainForm mainForm;
};

}  // namespace albumist::gui
