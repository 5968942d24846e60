#pragma once
// A saved work opened in the design window as the my-works page continues it: its row, the work
// folder's files, then the window with its page loaded and the cover drawn; and the client a
// test's child process runs to do it.
#include <gtest/gtest.h>

#include <QApplication>
#include <iostream>
#include <memory>
#include <string>

#include "gui/app/guiports.h"
#include "gui/base/clientsession.h"
#include "gui/designer/designform.h"
#include "gui/web/movieplayer.h"
#include "guiworld.h"
#include "store/maindata.h"
#include "store/workreopen.h"
#include "walks/designerpage.h"

namespace albumist::test {

// The client of a test's child process over `programFolder`: its settings with the window
// system's messages, then (once opened) its database and a session on them.
struct ChildClient {
  explicit ChildClient(const std::string& programFolder) : app(programFolder) { gui::InstallGuiPorts(*qApp, app); }
  // False, with the reason on the error output, when the database does not open.
  bool Open() {
    data = std::make_unique<TMainData>(app.config, app.log, app.ports);
    std::string error;
    if (!data->OpenDataAccess(error)) {
      std::cerr << error << std::endl;
      return false;
    }
    session.reset(new gui::ClientSession{app, *data, {}, {}, {}});
    return true;
  }

  AppContext app;
  std::unique_ptr<TMainData> data;
  std::unique_ptr<gui::ClientSession> session;
};

// The work of `workId` reopened from its row into `current`; false (with a failure) when it
// cannot be.
inline bool Reopen(const AppContext& app, TMainData& data, const std::string& workId, CurrentWork& current) {
  LocalGoodRow row;
  std::unique_ptr<TWorkInfo> work;
  TWorkStep step{};
  std::string error;
  if (!data.FindWork(workId, row, error) || !ReopenLocalWork(app.config, row, work, step, error)) {
    ADD_FAILURE() << error;
    return false;
  }
  current.Replace(std::move(work));
  return true;
}

// The design window on the current work with its page loaded and the cover drawn; nullptr (with
// a failure) when the page does not come up.
inline std::unique_ptr<gui::TDesignForm> OpenDesignWindow(gui::PageHost& host, std::unique_ptr<DesignerPage>& page) {
  auto form = std::make_unique<gui::TDesignForm>(host);
  form->resize(1200, 800);
  form->show();
  page = std::make_unique<DesignerPage>(*form->Player());
  const bool ready = WaitUntil([&] { return page->Read("String(!!window.editorReady)") == "true"; }, 60000) &&
                     WaitUntil([&] { return page->Read("String(window.renderedPage)") == "0"; }, 30000);
  EXPECT_TRUE(ready) << page->Read("window.editorError || ''").toStdString();
  return ready ? std::move(form) : nullptr;
}

}  // namespace albumist::test
