/*
 * Sets up and tears down the window tests' world. SetUp starts the shop and writes a client
 * settings file that points at the shop's host. It then builds the app context, installs the Qt
 * ports and starts recording from them, and opens the real database. Last it builds the session
 * from app and data, and the recording page host over that session. TearDown releases the host
 * first, then the session, the data and the shop.
 */
#include "guiworld.h"

#include <QApplication>
#include <QPixmap>

#include "foundation/fileutils.h"
#include "gui/base/eventwait.h"
#include "gui/app/guiports.h"
#include "services/accountoperations.h"

namespace albumist::test {

bool RecordingPageHost::RunLogin() {
  // Counts the call but logs nothing in: the answer is whatever login state the test set up
  // beforehand, for example through LogInDemoAccount.
  ++logins;
  return session.LoggedIn();
}

std::string GuiWorld::StartShop() {
  shop = std::make_unique<DemoShop>(dir.File("shop"));
  // An empty host means the shop did not start, which SetUp's assertion turns into a failure.
  return shop->Started() ? shop->Host() : std::string();
}

void GuiWorld::SetUp() {
  const std::string host = StartShop();
  // A failed ASSERT returns from SetUp at once, so everything built after this point stays null.
  ASSERT_FALSE(host.empty()) << "the shop did not start";
  dir.Write("client/AlbumistConfig.INI",
            ClientSettingsFor(host, "UIUrlLeft=http://" + host + "/clientpage/category.aspx\r\n"));
  app = std::make_unique<AppContext>(dir.File("client/"));
  // The Qt progress dialogs and event loop; message boxes that record instead of waiting.
  gui::InstallGuiPorts(*qApp, *app);
  RecordFrom(app->ports);
  data = std::make_unique<TMainData>(app->config, app->log, app->ports);
  std::string error;
  ASSERT_TRUE(data->OpenDataAccess(error)) << error;
  session = std::make_unique<gui::ClientSession>(gui::ClientSession{*app, *data, {}, {}, {}});
  this->host = std::make_unique<RecordingPageHost>(*session);
}

void GuiWorld::TearDown() {
  host.reset();
  session.reset();
  data.reset();
  shop.reset();
}

void GuiWorld::LogInDemoAccount() {
  regsvc::ClientUser user;
  std::string reason;
  ASSERT_TRUE(LoginToShop(app->config, kDemoUser, kDemoPassword, user, reason)) << reason;
  session->CurrentUser = user;
}

bool WaitUntil(const std::function<bool()>& done, int ms) { return gui::RunEventsUntil(done, ms); }

void SaveShotWhenAsked(QWidget& widget, const char* name) {
  const QByteArray folder = qgetenv("ALBUMIST_SHOTS_DIR");
  if (folder.isEmpty()) return;
  // The condition never holds, so this is a fixed 800 ms pause before the grab.
  WaitUntil([] { return false; }, 800);  // let the page paint
  widget.grab().save(QString::fromUtf8(folder) + "/" + name);
}

}  // namespace albumist::test
