#include "gui/web/webpane.h"

#include <QDesktopServices>
#include <QFile>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include "foundation/log.h"
#include "services/unreachablepage.h"
#include "gui/web/ticketcookie.h"

namespace albumist::gui {
namespace {

constexpr const char* kExternalScriptName = "albumist-external";

// qwebchannel.js as the web engine carries it; read once.
const QString& WebChannelScript() {
  static const QString source = [] {
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }();
  return source;
}

// What a page may hand to the desktop: web and mail addresses. Anything else (files, network
// shares, other programs' handlers) would start something on the customer's machine unasked.
bool IsDesktopSafeAddress(const QUrl& url) {
  const QString scheme = url.scheme();
  return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

bool IsShopAddress(const QUrl& url) { return url.scheme() == u"http" || url.scheme() == u"https"; }

// Failures where no shop answered: no connection, no name, or a connection that broke before an
// answer. A certificate the engine refuses, or an answer with an error status, is not the network.
bool NoAnswer(const QWebEngineLoadingInfo& info) {
  switch (info.errorDomain()) {
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain:
    case QWebEngineLoadingInfo::HttpErrorDomain:
      return true;
    default:
      return false;
  }
}

// The pane's page answers the external object's list getters, which ask by prompt, from the
// catalogue in place at that moment; every other prompt is the page's own.
class ExternalObjectPage : public QWebEnginePage {
 public:
  ExternalObjectPage(ClientSession& session, QObject* parent) : QWebEnginePage(parent), session(session) {}
  bool answersLists = false;

 protected:
  bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                        QString* result) override {
    if (answersLists) {
      if (auto answer = AnswerListPrompt(msg.toStdString(), *session.catalogue.FProdutsInfo)) {
        *result = QString::fromStdString(*answer);
        return true;
      }
    }
    return QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
  }

 private:
  ClientSession& session;
};

}  // namespace

WebPane::WebPane(ClientSession& session, QWidget* parent) : QWebEngineView(parent), session(session) {
  setPage(new ExternalObjectPage(session, this));
  setContextMenuPolicy(Qt::NoContextMenu);
  // The engine's own error page is English and technical; the pane shows its own instead.
  settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  connect(page(), &QWebEnginePage::loadingChanged, this,
          [this](const QWebEngineLoadingInfo& info) { LoadingChanged(info); });
  // A link meant for a new window goes to the user's own browser (or mail program).
  connect(page(), &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
    const QUrl address = request.requestedUrl();
    if (IsDesktopSafeAddress(address)) {
      QDesktopServices::openUrl(address);
      return;
    }
    WriteLog(this->session.app.log, "WebPane: a page's new window is not handed to the desktop: " +
                                  address.toString(QUrl::RemoveUserInfo).toStdString());
  });
  connect(this, &QWebEngineView::loadStarted, this, [this] { loading = true; });
  connect(this, &QWebEngineView::loadFinished, this, [this](bool) { loading = false; });
}

WebPane::~WebPane() = default;

void WebPane::ProvideExternal(ExternalHandlers handlers) {
  if (external) {
    channel->deregisterObject(external);
    delete external;
  }
  external = new TMyIEExternal(std::move(handlers), this);
  if (!channel) {
    channel = new QWebChannel(this);
    page()->setWebChannel(channel, QWebEngineScript::MainWorld);
  }
  channel->registerObject(QString::fromLatin1(kExternalChannelName), external);
  if (WebChannelScript().isEmpty()) WriteLog(session.app.log, "WebPane: qwebchannel.js is missing");
  static_cast<ExternalObjectPage*>(page())->answersLists = true;
  InstallExternalScript();
}

void WebPane::InstallExternalScript() {
  QWebEngineScriptCollection& scripts = page()->scripts();
  if (!scripts.find(QString::fromLatin1(kExternalScriptName)).isEmpty()) return;
  QWebEngineScript script;
  script.setName(QString::fromLatin1(kExternalScriptName));
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  script.setSourceCode(ExternalScript(WebChannelScript()));
  scripts.insert(script);
}

void WebPane::Navigate(const QString& address) {
  lastUrl = address;
  // Before the request, so that the first page already sees the customer.
  SetTicketCookie(session.info());
  load(QUrl(address));
}

void WebPane::LoadingChanged(const QWebEngineLoadingInfo& info) {
  // The unreachable page itself is no shop page: its loads neither count nor fail.
  if (!IsShopAddress(info.url())) return;
  if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
    unreachableUrl.clear();
    Q_EMIT shopPageLoaded();
    return;
  }
  if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || !NoAnswer(info)) return;
  WriteLog(session.app.log, "WebPane: the shop did not answer for " +
                                info.url().toString(QUrl::RemoveUserInfo).toStdString() + ", reason: " +
                                info.errorString().toStdString() + " (" + std::to_string(info.errorCode()) + ")");
  unreachableUrl = info.url();
  ShowUnreachablePage();
  Q_EMIT shopUnreachable();
}

void WebPane::ShowUnreachablePage() {
  const std::string html = UnreachablePageHtml(unreachableUrl.toString().toStdString(),
                                               offersCategories ? session.catalogue.FProdutsInfo.get() : nullptr);
  setHtml(QString::fromStdString(html));
}

void WebPane::CatalogueReplaced() {
  if (ShowsUnreachablePage() && offersCategories) ShowUnreachablePage();
}

void WebPane::Stop() {
  if (loading) stop();
}

}  // namespace albumist::gui
