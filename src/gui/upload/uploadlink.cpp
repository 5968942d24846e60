/*
 * Implements the client side of the line-based local-socket link to the upload manager process.
 * ShowOrStartThenSend first sends the show text with no retry, and its outcome tells whether a
 * manager is listening. If none is, it starts one detached and then hands the remaining texts to a
 * second LinkDelivery that keeps retrying until waitMs. LinkDelivery objects are parented to the
 * application, are driven only by socket signals and single-shot timers, and delete themselves
 * after reporting. SendToUploadManager is the blocking alternative, and AddUploadTask marks the
 * database entry before any text is sent.
 */
#include "foundation/digest.h"
#include "store/maindata.h"
#include "upload/uploadmanager.h"

#include "gui/upload/uploadlink.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <deque>

namespace albumist::gui {
namespace {

constexpr int kRetryMs = 100;

// Hands texts to the manager one connection each, in order, without blocking: a text whose
// connection is refused is tried again every 100 ms until the deadline (a manager that was just
// started needs a moment to listen). Deletes itself when done.
class LinkDelivery : public QObject {
 public:
  using Done = std::function<void(bool delivered)>;

  // The clock starts here, once, so waitMs bounds all retries of all texts together rather than
  // each text separately.
  LinkDelivery(const std::string& dataFolder, std::deque<QString> texts, int waitMs, Done done)
      : QObject(qApp), name(UploadLinkName(dataFolder)), texts(std::move(texts)), waitMs(waitMs),
        done(std::move(done)) {
    clock.start();
  }

  void Start() { SendHead(); }

 private:
  void SendHead() {
    // An empty queue finishes at once with success. This is also how the disconnect after the last
    // text ends the delivery.
    if (texts.empty()) return Finish(true);
    auto* socket = new QLocalSocket(this);
    connect(socket, &QLocalSocket::connected, this, [this, socket] {
      socket->setProperty("sent", true);
      socket->write(texts.front().toUtf8() + '\n');
      socket->disconnectFromServer();  // flushes what was written first
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
      socket->deleteLater();
      // A text is popped only after a connection that succeeded, so a refused attempt never drops
      // it.
      texts.pop_front();
      SendHead();
    });
    connect(socket, &QLocalSocket::errorOccurred, this, [this, socket](QLocalSocket::LocalSocketError) {
      if (socket->property("sent").toBool()) return;  // connected once: the disconnect follows
      socket->deleteLater();
      // With waitMs 0, as for the show text, the first refusal finishes with false, which
      // ShowOrStartThenSend reads as no manager running.
      if (clock.elapsed() >= waitMs) return Finish(false);
      QTimer::singleShot(kRetryMs, this, [this] { SendHead(); });
    });
    socket->connectToServer(name);
  }

  void Finish(bool delivered) {
    if (done) done(delivered);
    deleteLater();
  }

  const QString name;
  std::deque<QString> texts;
  const int waitMs;
  Done done;
  QElapsedTimer clock;
};

void LaunchUploadManager(const StateFolders& folders, const UploadManagerArgs& user) {
  QProcess process;
  process.setProgram(UploadManagerProgram(folders.program));
  QStringList arguments;
  for (const auto& a : UploadCommandLine(user)) arguments << QString::fromStdString(a);
  process.setArguments(arguments);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The ticket is added as the kTicketVariable entry on top of the inherited system environment.
  environment.insert(QString::fromUtf8(kTicketVariable), QString::fromStdString(user.FSSOTicketValue));
  process.setProcessEnvironment(environment);
  // Detached, so the manager outlives this process and the local QProcess can go out of scope; the
  // start result is not checked.
  process.startDetached();
}

// "0" to a running manager; when none listens, starts one. Then `next` (may be empty), sent
// with the patience a starting manager needs.
void ShowOrStartThenSend(const StateFolders& folders, const UploadManagerArgs& user, std::deque<QString> next,
                         int waitMs, LinkDelivery::Done done) {
  auto* show = new LinkDelivery(folders.data, {QString::fromUtf8(kShowWindowText)}, 0,
                                [folders, user, next = std::move(next), waitMs,
                                 done = std::move(done)](bool running) mutable {
                                  // running is false only when the show text was refused, so a
                                  // manager that answered is not launched a second time.
                                  if (!running) LaunchUploadManager(folders, user);
                                  if (next.empty()) {
                                    if (done) done(true);
                                    return;
                                  }
                                  (new LinkDelivery(folders.data, std::move(next), waitMs, std::move(done)))->Start();
                                });
  show->Start();
}

}  // namespace

QString UploadLinkName(const std::string& dataFolder) {
  // For user id 1000 this gives the class and caption, then "1000", then the first 12 hex digits
  // of the data folder's MD5, all joined by hyphens.
  return QStringLiteral("%1-%2-%3-%4")
      .arg(QString::fromUtf8(kUploadWindowClass), QString::fromUtf8(kUploadWindowCaption))
      .arg(static_cast<qulonglong>(getuid()))
      .arg(QString::fromStdString(MD5Hex(dataFolder).substr(0, 12)));
}

bool SendToUploadManager(const std::string& dataFolder, const QString& text, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(UploadLinkName(dataFolder));
  // Each wait is bounded by timeoutMs, so the whole call can block for up to about twice that.
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(text.toUtf8() + '\n');
  const bool written = socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  return written;
}

QString UploadManagerProgram(const std::string& programFolder) {
  const QFileInfo inFolder(QString::fromStdString(programFolder) + QStringLiteral("albumist"));
  // The folder string is joined without adding a separator, so it must already end with one.
  if (inFolder.isFile() && inFolder.isExecutable()) return inFolder.absoluteFilePath();
  return QCoreApplication::applicationFilePath();
}

void StartUploadManager(const StateFolders& folders, const UploadManagerArgs& user) {
  // No texts and no callback, so only the show-or-start step runs.
  ShowOrStartThenSend(folders, user, {}, 0, {});
}

void AddUploadTask(TMainData& data, const StateFolders& folders, const UploadManagerArgs& user,
                   const std::string& RARID, int waitMs, std::function<void(bool)> done) {
  // Set synchronously, before the asynchronous hand-over begins.
  data.SetCardUploadFlag(RARID, -1);
  ShowOrStartThenSend(folders, user, {QString::fromStdString(RARID)}, waitMs, std::move(done));
}

}  // namespace albumist::gui
