#include "app/digest.h"
#include "store/maindata.h"
#include "upload/uploadmanager.h"

#include "gui/upload/uploadlink.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

namespace albumist::gui {

QString UploadLinkName(const std::string& programFolder) {
  return QStringLiteral("%1-%2-%3-%4")
      .arg(QString::fromUtf8(kUploadWindowClass), QString::fromUtf8(kUploadWindowCaption))
      .arg(static_cast<qulonglong>(getuid()))
      .arg(QString::fromStdString(MD5Hex(programFolder).substr(0, 12)));
}

bool SendToUploadManager(const std::string& programFolder, const QString& text, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(UploadLinkName(programFolder));
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(text.toUtf8() + '\n');
  const bool written = socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  return written;
}

void StartUploadManager(const std::string& programFolder, const UploadManagerArgs& user) {
  if (SendToUploadManager(programFolder, QString::fromUtf8(kShowWindowText))) return;
  QProcess process;
  process.setProgram(QCoreApplication::applicationFilePath());
  QStringList arguments;
  for (const auto& a : UploadCommandLine(user)) arguments << QString::fromStdString(a);
  process.setArguments(arguments);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromUtf8(kTicketVariable), QString::fromStdString(user.FSSOTicketValue));
  process.setProcessEnvironment(environment);
  process.startDetached();
}

bool AddUploadTask(TMainData& data, const std::string& programFolder, const UploadManagerArgs& user,
                   const std::string& ServerWorkId, int waitMs) {
  data.SetServerWorkUploadFlag(ServerWorkId, -1);
  StartUploadManager(programFolder, user);
  QElapsedTimer waited;
  waited.start();
  while (true) {
    if (SendToUploadManager(programFolder, QString::fromStdString(ServerWorkId), 200)) return true;
    if (waited.elapsed() > waitMs) return false;
    QThread::msleep(100);
  }
}

}  // namespace albumist::gui
