// The shop's pages in a web pane: the external object their scripts call, the type lists it
// answers at once, panes without the object, and the login cookie the shop's pages receive.
#include <httplib.h>

#include <QDesktopServices>
#include <QUrl>
#include <QNetworkCookie>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <map>
#include <mutex>
#include <stdexcept>

#include "gui/web/myieexternal.h"
#include "gui/web/ticketcookie.h"
#include "gui/ui/webbrowserform.h"
#include "gui/web/webpane.h"
#include "guiworld.h"
#include "pagescript.h"
#include "walks/pageinput.h"
#include "support/daylogread.h"
#include "support/loopbackserver.h"

namespace albumist::test {
namespace {

// Pages served by a small peer; each request's Cookie header is kept.
class WebPaneTest : public GuiWorld {
 protected:
  void SetUp() override {
    GuiWorld::SetUp();
    server.Get("/page", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex);
        cookies.push_back(req.get_header_value("Cookie"));
      }
      res.set_content(pageBody, "text/html; charset=utf-8");
    });
    peer = std::make_unique<LoopbackServer>(server);
  }
  void TearDown() override {
    peer.reset();
    GuiWorld::TearDown();
  }

  void SetCatalogueTypes(std::vector<std::pair<int, std::string>> types) {
    auto catalogue = std::make_shared<TProductsInfo>();
    for (auto& [id, name] : types) {
      auto& type = catalogue->listPType.Add();
      type.pt_id = id;
      type.pt_typename = name;
    }
    session->catalogue.FProdutsInfo = catalogue;
  }

  // Loads the page into the pane and waits for the title its script sets.
  bool LoadAndWaitForTitle(gui::WebPane& pane, const std::string& body) {
    pageBody = body;
    bool finished = false;
    const auto connection = QObject::connect(&pane, &QWebEngineView::loadFinished, [&](bool) { finished = true; });
    pane.Navigate(QString::fromStdString(peer->Url("/page")));
    const bool loaded = WaitFor([&] { return finished && pane.title().startsWith(QStringLiteral("done:")); }, 20000);
    QObject::disconnect(connection);
    return loaded;
  }

  std::string LastCookie() {
    std::lock_guard lock(mutex);
    return cookies.empty() ? "" : cookies.back();
  }

  httplib::Server server;
  std::unique_ptr<LoopbackServer> peer;
  std::string pageBody;
  std::mutex mutex;
  std::vector<std::string> cookies;
};

// Calls everything while the document is still being parsed, before the channel is up.
constexpr const char* kCallingPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><script>
  var ext = window.external;
  var lists = ext.getTypeList() + "|" + ext.getTypepromptList();
  ext.sendClientStr("2", "k1;k2");
  ext.GoToUrl("17");
  ext.pageComplete("");
  ext.DiyDo("t=1,gp=2,p=3");
  ext.GoBack();
  document.title = "done:" + lists;
</script></head><body></body></html>)";

TEST_F(WebPaneTest, ThePagesScriptReachesEveryHandlerInOrderAndGetsTheTypeListsAtOnce) {
  SetCatalogueTypes({{17, "照片书"}, {18, "台历"}});
  gui::WebPane pane(*session);
  std::vector<std::string> calls;
  gui::ExternalHandlers handlers;
  handlers.onDoDiy = [&](const QString& p) { calls.push_back("DiyDo " + p.toStdString()); };
  handlers.OnpageComplete = [&] { calls.push_back("pageComplete"); };
  handlers.onsendClientStr = [&](const QString& t, const QString& k) {
    calls.push_back("sendClientStr " + t.toStdString() + " " + k.toStdString());
  };
  handlers.onGoToUrl = [&](const QString& u) { calls.push_back("GoToUrl " + u.toStdString()); };
  handlers.OnGoBack = [&] { calls.push_back("GoBack"); };
  pane.ProvideExternal(handlers);

  ASSERT_TRUE(LoadAndWaitForTitle(pane, kCallingPage));
  EXPECT_EQ(pane.title().toStdString(), "done:17,18|照片书,台历");
  ASSERT_TRUE(WaitFor([&] { return calls.size() >= 5; }));
  EXPECT_EQ(calls, (std::vector<std::string>{"sendClientStr 2 k1;k2", "GoToUrl 17", "pageComplete",
                                             "DiyDo t=1,gp=2,p=3", "GoBack"}));
}

TEST_F(WebPaneTest, TheTypeListsFollowTheCatalogueAtEveryLoad) {
  gui::WebPane pane(*session);
  pane.ProvideExternal({});  // no event connected: the getters still answer
  const std::string page = R"(<html><head><script>
    document.title = "done:[" + window.external.getTypeList() + "][" + window.external.getTypepromptList() + "]";
    window.external.DiyDo("t=1");  // not connected: nothing happens, no error
  </script></head></html>)";
  SetCatalogueTypes({});
  ASSERT_TRUE(LoadAndWaitForTitle(pane, page));
  EXPECT_EQ(pane.title().toStdString(), "done:[][]");

  // Names with a quote or a backslash arrive as they are.
  SetCatalogueTypes({{9, "海\"报\\"}, {12, "杯子"}, {170, "x"}});
  ASSERT_TRUE(LoadAndWaitForTitle(pane, page));
  EXPECT_EQ(pane.title().toStdString(), "done:[9,12,170][海\"报\\,杯子,x]");
}

TEST_F(WebPaneTest, TheTypeListsAnswerTheCatalogueInPlaceAtTheMomentOfTheCall) {
  // The first page of a run loads before the stored catalogue has been read.
  SetCatalogueTypes({});
  gui::WebPane pane(*session);
  pane.ProvideExternal({});
  const std::string page = R"(<html><head><script>
    function show() {
      document.title = "done:[" + window.external.getTypeList() + "][" + window.external.getTypepromptList() + "]";
    }
    show();
    setInterval(show, 20);
  </script></head></html>)";
  ASSERT_TRUE(LoadAndWaitForTitle(pane, page));
  EXPECT_EQ(pane.title().toStdString(), "done:[][]");

  SetCatalogueTypes({{17, "照片书"}, {18, "台历"}});
  EXPECT_TRUE(WaitFor([&] { return pane.title() == QStringLiteral("done:[17,18][照片书,台历]"); }, 3000))
      << pane.title().toStdString();
  SetCatalogueTypes({});
  EXPECT_TRUE(WaitFor([&] { return pane.title() == QStringLiteral("done:[][]"); }, 3000)) << pane.title().toStdString();
}

TEST_F(WebPaneTest, AFailingHandlerReturnsItsErrorToThePagesScript) {
  gui::WebPane pane(*session);
  gui::ExternalHandlers handlers;
  handlers.onDoDiy = [](const QString& param) {
    if (param == QStringLiteral("bad")) throw std::runtime_error("没有这个产品");
  };
  pane.ProvideExternal(handlers);
  // Each call settles once its handler has run: with the handler's error, or with success,
  // also when no handler is connected.
  const std::string page = R"(<html><head><script>
    var seen = [];
    function outcome(name, call) {
      return Promise.resolve(call).then(function () { seen.push(name + ":ok"); },
                                        function (e) { seen.push(name + ":" + e.message); });
    }
    Promise.all([outcome("bad", window.external.DiyDo("bad")), outcome("good", window.external.DiyDo("t=1")),
                 outcome("unconnected", window.external.GoBack())])
        .then(function () { document.title = "done:" + seen.join("|"); });
  </script></head></html>)";
  ASSERT_TRUE(LoadAndWaitForTitle(pane, page));
  EXPECT_EQ(pane.title().toStdString(), "done:bad:没有这个产品|good:ok|unconnected:ok");
}

TEST_F(WebPaneTest, APaneWithoutHandlersGivesTheShopsScriptNoClientObject) {
  gui::WebPane connected(*session);
  int diy = 0;
  gui::ExternalHandlers handlers;
  handlers.onDoDiy = [&](const QString&) { ++diy; };
  connected.ProvideExternal(handlers);
  gui::TWebBrowserForm cart(*session);  // a cart page: no external object

  // The shop's own helper decides from window.external whether the client is there.
  const std::string page = R"(<html><head><script>
    var ext = window.external;
    var has = !!(ext && typeof ext.DiyDo !== "undefined");
    try { ext.DiyDo("t=1,gp=2,p=3"); } catch (e) {}
    document.title = "done:" + has;
  </script></head></html>)";
  ASSERT_TRUE(LoadAndWaitForTitle(*cart.emwb(), page));
  EXPECT_EQ(cart.emwb()->title().toStdString(), "done:false");
  EXPECT_EQ(cart.FUrl().toStdString(), peer->Url("/page"));
  ASSERT_TRUE(LoadAndWaitForTitle(connected, page));
  EXPECT_EQ(connected.title().toStdString(), "done:true");
  ASSERT_TRUE(WaitFor([&] { return diy == 1; }));
  WaitFor([] { return false; }, 300);  // a late call from the cart page would show up here
  EXPECT_EQ(diy, 1);
}

TEST_F(WebPaneTest, TheShopsCategoryPaneCallsGoToUrlThroughItsHelper) {
  SetCatalogueTypes({{17, "照片书"}});
  gui::WebPane pane(*session);
  std::vector<QString> urls;
  gui::ExternalHandlers handlers;
  handlers.onGoToUrl = [&](const QString& url) { urls.push_back(url); };
  pane.ProvideExternal(handlers);
  pane.resize(300, 700);
  pane.show();
  pane.Navigate(QString::fromStdString(app->config.FUIUrlLeft));
  // The category buttons come from the shop's catalogue once the page has loaded it.
  ASSERT_TRUE(ClickElement(pane, {QStringLiteral("[data-type=\"18\"]"), {}}));
  ASSERT_TRUE(ClickElement(pane, {QStringLiteral("#photo"), {}}));
  ASSERT_TRUE(WaitFor([&] { return urls.size() == 2; }));
  EXPECT_EQ(urls, (std::vector<QString>{QStringLiteral("18"), QStringLiteral("photo")}));
  // The pane stayed on the category page: the helper did not fall back to the browser's way.
  EXPECT_EQ(pane.url().path(), QUrl(QString::fromStdString(app->config.FUIUrlLeft)).path());
}

TEST_F(WebPaneTest, TheShopsPagesSeeTheLoginTicketOnlyOnceLoggedIn) {
  const std::string page = R"(<html><head><script>document.title = "done:" + Date.now();</script></head></html>)";
  // Cookies live for the whole test program: a name of this test only.
  app->config.FCookieName = "webpane_ticket";
  app->config.FCookieDomain = peer->Url("");
  gui::WebPane pane(*session);
  ASSERT_TRUE(LoadAndWaitForTitle(pane, page));
  EXPECT_EQ(LastCookie().find("webpane_ticket"), std::string::npos);

  app->config.FLogined = true;
  app->config.FCookieValue = "T0KEN42";
  ASSERT_TRUE(LoadAndWaitForTitle(pane, page));
  EXPECT_NE(LastCookie().find("webpane_ticket=T0KEN42"), std::string::npos) << LastCookie();
}

// Stands in for the desktop's handlers of the schemes it is registered for.
class DesktopHandoffs : public QObject {
  Q_OBJECT
 public:
  explicit DesktopHandoffs(std::vector<QString> schemes) : schemes(std::move(schemes)) {
    for (const QString& scheme : this->schemes) QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  ~DesktopHandoffs() override {
    for (const QString& scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
  }
  Q_INVOKABLE void Open(const QUrl& url) { opened.push_back(url.toString().toStdString()); }

  std::vector<QString> schemes;
  std::vector<std::string> opened;
};

TEST_F(WebPaneTest, APagesNewWindowsReachTheDesktopOnlyForWebAndMailAddresses) {
  DesktopHandoffs desktop({QStringLiteral("file"), QStringLiteral("smb"), QStringLiteral("shopapp"),
                           QStringLiteral("https"), QStringLiteral("mailto")});
  gui::WebPane pane(*session);
  // The harmless ones come last: once they are out, the others had their chance.
  const std::string page = R"(<html><head><script>
    window.open("file:///etc/passwd");
    window.open("smb://fileserver/share/x.exe");
    window.open("shopapp:run?cmd=1");
    window.open("https://shop.example/help");
    window.open("mailto:service@shop.example");
    document.title = "done:";
  </script></head></html>)";
  ASSERT_TRUE(LoadAndWaitForTitle(pane, page));
  ASSERT_TRUE(WaitFor([&] { return desktop.opened.size() >= 2; }));
  WaitFor([] { return false; }, 300);
  EXPECT_EQ(desktop.opened, (std::vector<std::string>{"https://shop.example/help", "mailto:service@shop.example"}));
  // What was held back is in the day log.
  std::string log;
  for (const std::string& line : DayLogLines(dir.File("client/"))) log += line + "\n";
  EXPECT_NE(log.find("smb://fileserver/share/x.exe"), std::string::npos) << log;
  EXPECT_NE(log.find("shopapp:run"), std::string::npos) << log;
}

TEST_F(WebPaneTest, TheTicketCookieCoversTheShopsSubHostsButAnAddressOnlyItself) {
  struct Case {
    const char* cookieDomain;
    const char* cookieName;  // cookies live for the whole test program: names of this test only
    const char* storedDomain;
  };
  const Case cases[] = {
      {"shop.example.com", "sub_ticket_a", ".shop.example.com"},
      {"http://shop.example.com:8080/", "sub_ticket_b", ".shop.example.com"},
      {"127.0.0.1:8080", "sub_ticket_c", "127.0.0.1"},
      {"localhost", "sub_ticket_d", "localhost"},
  };
  QWebEngineCookieStore* store = QWebEngineProfile::defaultProfile()->cookieStore();
  std::map<std::string, std::string> stored;
  const auto connection = QObject::connect(store, &QWebEngineCookieStore::cookieAdded, [&](const QNetworkCookie& c) {
    stored[c.name().toStdString()] = c.domain().toStdString();
  });
  // The store tells of cookies only once the engine's network side is up: a page brings it up.
  QWebEnginePage warmUp(QWebEngineProfile::defaultProfile());
  bool warm = false;
  QObject::connect(&warmUp, &QWebEnginePage::loadFinished, [&](bool) { warm = true; });
  warmUp.setHtml(QStringLiteral("<p>ready</p>"));
  ASSERT_TRUE(WaitFor([&] { return warm; }, 10000));
  app->config.FLogined = true;
  app->config.FCookieValue = "T0KEN42";
  for (const Case& c : cases) {
    app->config.FCookieName = c.cookieName;
    app->config.FCookieDomain = c.cookieDomain;
    gui::SetTicketCookie(app->config);
    EXPECT_TRUE(WaitFor([&] { return stored.count(c.cookieName) > 0; }, 5000)) << c.cookieDomain;
    EXPECT_EQ(stored[c.cookieName], c.storedDomain) << c.cookieDomain;
  }
  QObject::disconnect(connection);
}

TEST(CookieOrigin, TheCookieDomainSettingBecomesTheShopsAddress) {
  const std::pair<const char*, const char*> cases[] = {
      {"127.0.0.1:8080", "http://127.0.0.1:8080/"},
      {"http://shop.example.com", "http://shop.example.com/"},
      {"https://shop.example.com/path?q=1", "https://shop.example.com/"},
      {"", ""},
      {"http://", ""},
  };
  for (auto [setting, origin] : cases)
    EXPECT_EQ(gui::CookieOrigin(setting).toString().toStdString(), origin) << setting;
}

}  // namespace
}  // namespace albumist::test

#include "webpane_test.moc"
