#pragma once
// The window tests' world: the demo shop in this process, a client program folder pointed at
// it with its real database, the client's session, message boxes that record what they were
// asked (and answer from a script), and a page host that records the steps asked of it.
#include <gtest/gtest.h>

#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/base/clientsession.h"
#include "gui/base/pagehost.h"
#include "shopsupport/demoshop.h"
#include "support/recordedmessages.h"
#include "support/tempdir.h"

namespace albumist::test {

// Runs the event loop until `done` holds or `ms` passed; true when it holds.
bool WaitUntil(const std::function<bool()>& done, int ms = 10000);

// With ALBUMIST_SHOTS_DIR set (a look under a display), saves the widget as the customer sees it
// there under `name`.
void SaveShotWhenAsked(QWidget& widget, const char* name);

class RecordingPageHost : public gui::PageHost {
 public:
  explicit RecordingPageHost(gui::ClientSession& session) : session(session) {}
  gui::ClientSession& Session() override { return session; }
  void SetNextWorkStep(TWorkStep step) override { steps.push_back(step); }
  bool RunLogin() override;
  QWidget* DialogParent() override { return nullptr; }
  void ShopAnswered() override { ++shopAnswers; }

  std::vector<TWorkStep> steps;
  int logins = 0;
  int shopAnswers = 0;

 private:
  gui::ClientSession& session;
};

class GuiWorld : public ::testing::Test, protected RecordedMessages {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The shop the client's settings point at, started; its host ("127.0.0.1:port"), empty when it
  // did not come up. The demo shop in this process unless a test needs one it can stop.
  virtual std::string StartShop();
  // Logs the demo account in through the account service, as the login dialog would.
  void LogInDemoAccount();
  static bool WaitFor(const std::function<bool()>& done, int ms = 10000) { return WaitUntil(done, ms); }

  TempDir dir;
  std::unique_ptr<DemoShop> shop;
  std::unique_ptr<AppContext> app;
  std::unique_ptr<TMainData> data;
  std::unique_ptr<gui::ClientSession> session;
  std::unique_ptr<RecordingPageHost> host;

};

inline constexpr const char* kDemoUser = "demo@example.com";
inline constexpr const char* kDemoPassword = "demo1234";

}  // namespace albumist::test
