#pragma once
// Plays a designer movie: the HTML5 page that stands in for the named movie file, with the call
// protocol's two directions over a web channel. The page reaches the host as
// `albumistHost.flashCall(request)` (a promise of the reply) once `albumistHost.ready` settles;
// the host reaches the page's `albumistMovie.callFunction(request)`.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWebEngineView>
#include <functional>

class QWebChannel;

namespace albumist::gui {

// The movie's call, answered with the reply text.
using FlashCallHandler = std::function<std::string(const std::string& request)>;

// The object the page sees as the host.
class MovieBridge : public QObject {
  Q_OBJECT
 public:
  explicit MovieBridge(QObject* parent = nullptr) : QObject(parent) {}
  void SetHandler(FlashCallHandler handler) { this->handler = std::move(handler); }
  Q_INVOKABLE QString flashCall(const QString& request);

 private:
  FlashCallHandler handler;
};

// The page file of a movie name ("editor.swf" → "<program folder>movies/editor/index.html").
QString MoviePagePath(const QString& programFolder, const QString& movieName);

class MoviePlayer : public QWebEngineView {
  Q_OBJECT
 public:
  explicit MoviePlayer(QWidget* parent = nullptr);
  ~MoviePlayer() override;

  void SetFlashCallHandler(FlashCallHandler handler) { bridge->SetHandler(std::move(handler)); }
  // Where the page's script errors and warnings go (the day log).
  void SetScriptMessageSink(std::function<void(const std::string& line)> sink);
  // Loads the movie's page; its pictures may come from `folders` (besides the movie's folder).
  // False with the reason when the page is not there.
  bool SetMovie(const QString& programFolder, const QString& movieName, const QStringList& folders, QString& errorMsg);
  // The host call; the movie's answer is not used. Calls made before the page is ready wait.
  void CallFunction(const QString& request);
  bool MovieReady() const { return ready; }

 Q_SIGNALS:
  void MovieLoaded(bool ok);

 private:
  void FlushPendingCalls();

  MovieBridge* bridge;
  QWebChannel* channel;
  QStringList pendingCalls;
  bool ready = false;
};

}  // namespace albumist::gui
