/*
 * Shows the designer's HTML page in a web view and joins its two call directions. The constructor
 * injects a script that defines window.albumistHost and connects the web channel, whose "host"
 * object is the MovieBridge that passes each flashCall to the handler. SetMovie finds the page,
 * lets the shared scheme handler serve the given folders plus the pages' folder, and loads it.
 * CallFunction queues requests until loadFinished reports success, and FlushPendingCalls then runs
 * them in the page. The page's console warnings and errors go to a sink or to qWarning.
 */
#include "gui/web/movieplayer.h"

#include <QFile>
#include <QFileInfo>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "gui/web/scriptliteral.h"
#include "gui/web/localfilescheme.h"

namespace albumist::gui {
namespace {

// The host side of the page: the web channel's client and the promise the movie waits on.
QString BridgeScript() {
  QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  channelScript.open(QIODevice::ReadOnly);
  // albumistHost.ready resolves with the channel's host object once the channel connects.
  // flashCall chains on it, so a call made before then waits instead of failing, and the reply
  // arrives through the channel's callback.
  return QString::fromUtf8(channelScript.readAll()) + QStringLiteral(R"JS(
(function () {
  var resolveReady;
  var host = {
    ready: new Promise(function (resolve) { resolveReady = resolve; }),
    flashCall: function (request) {
      return host.ready.then(function (bridge) {
        return new Promise(function (resolve) { bridge.flashCall(String(request), resolve); });
      });
    }
  };
  window.albumistHost = host;
  new QWebChannel(qt.webChannelTransport, function (channel) { resolveReady(channel.objects.host); });
})();
)JS");
}

// One handler for the process: the engine takes one per scheme and profile.
LocalFileSchemeHandler& SchemeHandler() {
  // The lambda runs only on first use. The handler's parent is the default profile, so it lives as
  // long as that profile.
  static LocalFileSchemeHandler* handler = [] {
    auto* created = new LocalFileSchemeHandler(QWebEngineProfile::defaultProfile());
    QWebEngineProfile::defaultProfile()->installUrlSchemeHandler(kLocalFileScheme, created);
    return created;
  }();
  return *handler;
}

// The movie's page: its script warnings and errors go to the sink instead of the console.
class MoviePage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;
  std::function<void(const std::string&)> sink;

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override {
    // Only info messages are dropped; warnings and errors reach the sink.
    if (level == InfoMessageLevel) return;
    const QString text = QStringLiteral("designer page: %1 (%2:%3)").arg(message, source).arg(line);
    if (sink) sink(text.toStdString());
    else qWarning("%s", qPrintable(text));
  }
};

}  // namespace

QString MovieBridge::flashCall(const QString& request) {
  // With no handler set, the page's promise resolves with an empty string.
  if (!handler) return {};
  return QString::fromStdString(handler(request.toStdString()));
}

QString MoviePagePath(const QString& programFolder, const QString& movieName) {
  QString name = QString(movieName).replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Backslashes are turned into slashes first, so QFileInfo finds the base name on any platform:
  // "sub\editor.swf" gives "editor", and "a.b.swf" gives "a.b", because only the last suffix goes.
  name = QFileInfo(name).completeBaseName();
  QString folder = programFolder;
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder + QStringLiteral("movies/") + name + QStringLiteral("/index.html");
}

MoviePlayer::MoviePlayer(QWidget* parent)
    : QWebEngineView(parent), bridge(new MovieBridge(this)), channel(new QWebChannel(this)) {
  setPage(new MoviePage(this));
  setContextMenuPolicy(Qt::NoContextMenu);  // the movie gets no right clicks of the browser
  channel->registerObject(QStringLiteral("host"), bridge);
  page()->setWebChannel(channel);
  QWebEngineScript script;
  script.setName(QStringLiteral("albumistHost"));
  // DocumentCreation runs the script before the page's own scripts, and MainWorld puts
  // albumistHost in the page's own JavaScript world, so the page can use it from its first line.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setSourceCode(BridgeScript());
  page()->scripts().insert(script);
  connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
    // ready follows the last load. After a failed load, queued calls stay queued until a later
    // load succeeds.
    ready = ok;
    if (ok) FlushPendingCalls();
    Q_EMIT MovieLoaded(ok);
  });
}

MoviePlayer::~MoviePlayer() = default;

void MoviePlayer::SetScriptMessageSink(std::function<void(const std::string& line)> sink) {
  // This cast relies on the constructor always installing a MoviePage.
  static_cast<MoviePage*>(page())->sink = std::move(sink);
}

bool MoviePlayer::SetMovie(const QString& programFolder, const QString& movieName, const QStringList& folders,
                           QString& errorMsg) {
  const QString pagePath = MoviePagePath(programFolder, movieName);
  if (!QFileInfo(pagePath).isFile()) {
    errorMsg = QStringLiteral("找不到设计器文件：") + pagePath;
    return false;
  }
  // The pages' folder as a whole: a page imports the modules its sibling pages share.
  const QString pagesFolder = QFileInfo(QFileInfo(pagePath).absolutePath()).absolutePath();
  // The player is the owner, so each SetMovie replaces its folders, and they stop being served
  // when the player is destroyed.
  SchemeHandler().SetRoots(this, QStringList(folders) << pagesFolder);
  // Reset before loading, so calls made while the new page loads wait for it rather than go to the
  // old page.
  ready = false;
  load(LocalFileUrl(pagePath));
  return true;
}

void MoviePlayer::CallFunction(const QString& request) {
  // Every call is queued first, so calls run in the order they were made.
  pendingCalls << request;
  if (ready) FlushPendingCalls();
}

void MoviePlayer::FlushPendingCalls() {
  // Takes the whole queue and leaves it empty, so each call runs once.
  const QStringList calls = std::exchange(pendingCalls, {});
  for (const QString& request : calls) {
    // The movie may not be there.
    page()->runJavaScript(QStringLiteral("window.albumistMovie && window.albumistMovie.callFunction(%1);")
                              .arg(ScriptStringLiteral(request)));
  }
}

}  // namespace albumist::gui
