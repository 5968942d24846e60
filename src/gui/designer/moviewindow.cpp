/*
 * Hosts the designer page in a MoviePlayer and lets a DesignerHost answer it. PlayMovie takes the
 * host, routes the page's calls to it and logs its script messages. MakePorts builds the callbacks
 * through which the design code reaches the dialogs, the progress window, the main window and the
 * upload queue. Closing asks the host to save, waits up to thirty seconds in the event loop for
 * the work, then waits for any running save to end.
 */
#include "gui/designer/moviewindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/log.h"
#include "gui/base/eventwait.h"
#include "gui/base/filefilter.h"
#include "gui/web/movieplayer.h"
#include "gui/dialogs/exportorderdialog.h"
#include "gui/dialogs/namedialog.h"
#include "gui/web/ticketcookie.h"
#include "gui/upload/uploadlink.h"

namespace albumist::gui {
namespace {

// How long a close waits for the designer to hand over the work it was asked for.
constexpr int kMovieAnswerWaitMs = 30000;

// The folder the photo chooser opens in: where the session's last photos came from, at first
// the user's pictures folder (the home folder when there is none: the chooser would take a
// missing folder's name for a file name).
QString PhotoChooserFolder(const ClientSession& session) {
  if (!session.photoChooserFolder.empty()) return QString::fromStdString(session.photoChooserFolder);
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

}  // namespace

MovieWindow::MovieWindow(PageHost& host, QWidget* parent) : DesignPage(parent), pageHost(host) {
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The player is the only widget in a layout without margins, so it fills the page.
  player = new MoviePlayer(this);
  layout->addWidget(player);
}

MovieWindow::~MovieWindow() {
  designer.reset();  // stores the photo lists
  // The progress dialog is made on first use and may still be null here; deleting null does
  // nothing.
  delete progressF;
}

bool MovieWindow::PlayMovie(std::unique_ptr<DesignerHost> host, const char* movieName, const QStringList& folders) {
  // The host is stored before the handlers are set, because the flash call handler reads designer
  // on every call.
  designer = std::move(host);
  AppContext& app = pageHost.Session().app;
  player->SetScriptMessageSink([&app](const std::string& line) { WriteLog(app.log, line); });
  player->SetFlashCallHandler([this](const std::string& request) { return designer->FlashCall(request); });
  QString errorMsg;
  // On failure the player's message is logged and false returned; the host stays stored, so close
  // checks still go through it.
  if (player->SetMovie(QCoreApplication::applicationDirPath(), QString::fromLatin1(movieName), folders, errorMsg)) return true;
  WriteLog(app.log, "1111122222：" + errorMsg.toStdString());
  return false;
}

DesignPorts MovieWindow::MakePorts() {
  DesignPorts ports;
  ports.callFunction = [this](const std::string& request) { player->CallFunction(QString::fromStdString(request)); };
  // The window is the timer's context, so a task still pending when the window is destroyed never
  // runs.
  ports.deferOnce = [this](int delayMs, std::function<void()> task) {
    QTimer::singleShot(delayMs, this, [task = std::move(task)] { task(); });
  };
  ports.showProgress = [this](const ProgressState& state) { ShowProgress(state); };
  ports.hideProgress = [this] {
    if (progressF) progressF->hide();
  };
  // The dialog lambdas live in the dialogs member and the ports only forward to them, so a change
  // made to dialogs later also affects ports already handed out.
  dialogs.choosePhotos = [this](const std::string& filter) {
    const QStringList chosen =
        QFileDialog::getOpenFileNames(this, QStringLiteral("选择照片"), PhotoChooserFolder(pageHost.Session()),
                                      QtNameFilter(filter));
    // The first chosen file's folder is remembered for the next chooser; a cancel keeps the old
    // folder and returns no files.
    if (!chosen.isEmpty()) pageHost.Session().photoChooserFolder = QFileInfo(chosen.front()).absolutePath().toStdString();
    std::vector<std::string> files;
    for (const QString& file : chosen) files.push_back(file.toStdString());
    return files;
  };
  dialogs.exportDialog = [this](ExportOrder& order) {
    return ShowExportOrderDialog(pageHost.Session().app, order, pageHost.DialogParent());
  };
  dialogs.editSaveName = [this](std::string& name) {
    return ShowSaveNameDialog(pageHost.Session().app.ports, name, pageHost.DialogParent());
  };
  dialogs.chooseFolder = [this](const std::string& title) -> std::optional<std::string> {
    const QString folder = QFileDialog::getExistingDirectory(this, QString::fromStdString(title));
    if (folder.isEmpty()) return std::nullopt;
    return folder.toStdString();
  };
  ports.choosePhotos = [this](const std::string& filter) { return dialogs.choosePhotos(filter); };
  ports.exportDialog = [this](ExportOrder& order) { return dialogs.exportDialog(order); };
  ports.editSaveName = [this](std::string& name) { return dialogs.editSaveName(name); };
  ports.chooseFolder = [this](const std::string& title) { return dialogs.chooseFolder(title); };
  // This and bringToFront act on the dialog parent and do nothing when it is null.
  ports.enableMainWindow = [this](bool enabled) {
    if (QWidget* window = pageHost.DialogParent()) window->setEnabled(enabled);
  };
  ports.bringToFront = [this] {
    if (QWidget* window = pageHost.DialogParent()) {
      window->raise();
      window->activateWindow();
    }
  };
  ports.setNextWorkStep = [this](TWorkStep step) { pageHost.SetNextWorkStep(step); };
  ports.setLoginCookie = [this] { SetTicketCookie(pageHost.Session().info()); };
  // Nothing is queued without a login answer, since the upload arguments come from it.
  queueUpload = [this](const std::string& serverWorkId) {
    ClientSession& client = pageHost.Session();
    if (!client.CurrentUser) return;
    AddUploadTask(client.data, client.app.config.Folders(), UploadManagerArgsOf(*client.CurrentUser), serverWorkId);
  };
  ports.addUploadTask = [this](const std::string& serverWorkId) { queueUpload(serverWorkId); };
  ports.runLogin = [this] { pageHost.RunLogin(); };
  ports.loggedInUserMail = [this] {
    const ClientSession& client = pageHost.Session();
    // The mail is empty unless a login answer is held and the configuration still says somebody is
    // logged in.
    return client.CurrentUser && client.LoggedIn() ? client.CurrentUser->UserMail : std::string();
  };
  return ports;
}

void MovieWindow::ShowProgress(const ProgressState& state) {
  // Made once and reused. It has no cancel button and shows at once, and it neither closes nor
  // resets at the maximum, so only hideProgress takes it away.
  if (!progressF) {
    progressF = new QProgressDialog(this, Qt::FramelessWindowHint | Qt::Dialog);
    progressF->setObjectName(QStringLiteral("TprogressForm"));
    progressF->setCancelButton(nullptr);
    progressF->setMinimumDuration(0);
    progressF->setFixedSize(358, 113);
    progressF->setAutoClose(false);
    progressF->setAutoReset(false);
  }
  progressF->setMaximum(state.maximum);
  progressF->setValue(state.position);
  progressF->setLabelText(QString::fromStdString(state.prompt));
  progressF->show();
  // repaint draws immediately instead of waiting for the event loop, so the new prompt shows even
  // if the caller does not return to the loop soon.
  progressF->repaint();
}

bool MovieWindow::CheckCanClose() {
  // Without a host there is nothing to save, so the window may close.
  if (!designer) return true;
  designer->CheckCanClose();
  // A save asks the designer for the work and ends later; closing now would lose it.
  WaitForSaveToEnd();
  // The customer answered the page's own question by going back to edit: the window stays.
  return !designer->SaveWasCancelled();
}

void MovieWindow::FinishRunningSave() {
  // There is no time limit: a page going away waits however long the running save takes.
  if (designer) RunEventsUntil([this] { return !designer->SaveRunning(); }, -1);
}

void MovieWindow::WaitForSaveToEnd() {
  // saveAnswerMissed records that the designer did not hand over the work within 30 seconds; the
  // wait for a running save follows either way.
  saveAnswerMissed = !RunEventsUntil([this] { return !designer->AwaitingWork(); }, kMovieAnswerWaitMs);
  if (saveAnswerMissed) WriteLog(pageHost.Session().app.log, "设计器没有交回要保存的作品");
  FinishRunningSave();
}

}  // namespace albumist::gui
