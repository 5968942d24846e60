#include "gui/designer/designform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QProgressDialog>
#include <QTimer>
#include <QVBoxLayout>

#include "app/log.h"
#include "app/textutils.h"
#include "gui/designer/materialsform.h"
#include "gui/designer/movieplayer.h"
#include "gui/designer/previewform.h"
#include "gui/ui/exportorderdialog.h"
#include "gui/ui/namedialog.h"
#include "gui/ui/ticketcookie.h"
#include "gui/upload/uploadlink.h"

namespace albumist::gui {
namespace {

constexpr const char* kMovieName = "editor.swf";
// How long a close waits for the designer to hand over the work it was asked for.
constexpr int kMovieAnswerWaitMs = 30000;

// Whether a call is the named one; read from its name alone, so that a call the dispatcher
// refuses still counts as the designer's answer.
bool IsCommand(const std::string& request, const char* name) {
  return ContainsIgnoreCase(request, std::string("name=\"") + name + "\"");
}

}  // namespace

TDesignForm::TDesignForm(PageHost& host, QWidget* parent) : DesignPage(parent), host(host) {
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  player = new MoviePlayer(this);
  layout->addWidget(player);

  ClientSession& client = host.Session();
  AppContext& app = client.app;
  TWorkInfo* work = client.currentWork.Get();
  WriteLog(app.log, "111111111111：");
  // The designer lies beside the executable.
  const QString programFolder = QCoreApplication::applicationDirPath();
  WriteLog(app.log, MoviePagePath(programFolder, kMovieName).toStdString());
  if (work) {
    session = std::make_unique<DesignSession>(app, client.data, *work, MakePorts());
    player->SetScriptMessageSink([&app](const std::string& line) { WriteLog(app.log, line); });
    player->SetFlashCallHandler([this](const std::string& request) {
      if (IsCommand(request, "SaveGood")) ++saveAnswersReceived;
      return session->FlashCall(request);
    });
    const TGlobalInfo& info = app.config;
    QDir().mkpath(QString::fromStdString(info.FDefaultTextImgRoot));
    QDir().mkpath(QString::fromStdString(work->userWorkRoot));
    QString error;
    if (!player->SetMovie(programFolder, kMovieName,
                          {QString::fromStdString(info.FLocalTemplateDirRoot), QString::fromStdString(work->userWorkRoot),
                           QString::fromStdString(info.FDefaultTextImgRoot)},
                          error))
      WriteLog(app.log, "1111122222：" + error.toStdString());
  }
  WriteLog(app.log, "222222222222222222：");
}

TDesignForm::~TDesignForm() {
  session.reset();  // stores the photo lists
  delete progressF;
}

DesignPorts TDesignForm::MakePorts() {
  DesignPorts ports;
  ports.callFunction = [this](const std::string& request) {
    if (IsCommand(request, "SaveCallBack")) ++saveCallsSent;
    player->CallFunction(QString::fromStdString(request));
  };
  ports.deferOnce = [this](int delayMs, std::function<void()> task) {
    QTimer::singleShot(delayMs, this, [task = std::move(task)] { task(); });
  };
  ports.showProgress = [this](const ProgressState& state) { ShowProgress(state); };
  ports.hideProgress = [this] {
    if (progressF) progressF->hide();
  };
  dialogs.choosePhotos = [this](const std::string& filter) {
    std::vector<std::string> files;
    for (const QString& file : QFileDialog::getOpenFileNames(this, QStringLiteral("选择照片"), QString(),
                                                             QString::fromStdString(filter)))
      files.push_back(file.toStdString());
    return files;
  };
  dialogs.exportDialog = [this](ExportDialogFields& fields) {
    return ShowExportOrderDialog(host.Session().app, fields, host.DialogParent());
  };
  dialogs.editSaveName = [this](std::string& name) {
    return ShowSaveNameDialog(host.Session().app.ports, name, host.DialogParent());
  };
  dialogs.chooseFolder = [this](const std::string& title) -> std::optional<std::string> {
    const QString folder = QFileDialog::getExistingDirectory(this, QString::fromStdString(title));
    if (folder.isEmpty()) return std::nullopt;
    return folder.toStdString();
  };
  ports.choosePhotos = [this](const std::string& filter) { return dialogs.choosePhotos(filter); };
  ports.exportDialog = [this](ExportDialogFields& fields) { return dialogs.exportDialog(fields); };
  ports.editSaveName = [this](std::string& name) { return dialogs.editSaveName(name); };
  ports.chooseFolder = [this](const std::string& title) { return dialogs.chooseFolder(title); };
  ports.materialsDialog = [this](int32_t type, int32_t sizeId, const std::string& keys,
                                 std::function<void(const std::string&, const std::string&)> onChoice) {
    TMaterialsForm form(host.Session(), host.DialogParent());
    form.Run(type, sizeId, keys, std::move(onChoice));
  };
  ports.previewDialog = [this](const std::string& folder, const PreviewLayout& layout) {
    RunPreviewDialog(folder, layout, host.DialogParent());
  };
  ports.enableMainWindow = [this](bool enabled) {
    if (QWidget* window = host.DialogParent()) window->setEnabled(enabled);
  };
  ports.bringToFront = [this] {
    if (QWidget* window = host.DialogParent()) {
      window->raise();
      window->activateWindow();
    }
  };
  ports.setNextWorkStep = [this](TWorkStep step) { host.SetNextWorkStep(step); };
  ports.setLoginCookie = [this] { SetTicketCookie(host.Session().info()); };
  queueUpload = [this](const std::string& serverWorkId) {
    ClientSession& client = host.Session();
    if (!client.CurrentUser) return;
    AddUploadTask(client.data, client.app.ProgramFolder(), UploadManagerArgsOf(*client.CurrentUser), serverWorkId);
  };
  ports.addUploadTask = [this](const std::string& serverWorkId) { queueUpload(serverWorkId); };
  ports.runLogin = [this] { host.RunLogin(); };
  ports.loggedInUserMail = [this] {
    const ClientSession& client = host.Session();
    return client.CurrentUser && client.LoggedIn() ? client.CurrentUser->UserMail : std::string();
  };
  return ports;
}

void TDesignForm::ShowProgress(const ProgressState& state) {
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
  progressF->repaint();
}

bool TDesignForm::CheckCanClose() {
  if (!session) return true;
  const int callsBefore = saveCallsSent;
  session->CheckCanClose();
  // The save asks the designer for the work and ends later; closing now would lose it.
  if (saveCallsSent > callsBefore) WaitForSaveToEnd();
  return true;
}

void TDesignForm::WaitForSaveToEnd() {
  QElapsedTimer waited;
  waited.start();
  while (saveAnswersReceived < saveCallsSent && waited.elapsed() < kMovieAnswerWaitMs)
    QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  while (session->IsSaving() || session->Submitting()) QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

void TDesignForm::Preview() {
  if (session) session->DoPreviewCallBack();
}

void TDesignForm::SaveAllPreviews() {
  if (session) session->SaveAllPreviewImgCallBack();
}

void TDesignForm::Export() {
  if (session) session->AddToCart("1", true);
}

void TDesignForm::Save() {
  if (session) session->AddToCart("0", false);
}

void TDesignForm::AddToCart() {
  if (session) session->AddToCart("1", false);
}

}  // namespace albumist::gui
