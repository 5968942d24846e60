/*
 * Builds the upload manager's window and connects it to an UploadTaskManager that holds the task
 * logic. The form owns the TMainData the manager works on. It passes the manager an
 * UploadManagerView of callbacks, through which the manager redraws the grid, the caption, the
 * progress bar and the button states. In the other direction, button clicks, row changes, socket
 * lines and four timers call into the manager. A QLocalServer under the data folder's
 * UploadLinkName receives texts from the client. A tray icon with its menu stands for the window,
 * and the window's close button only hides it.
 */
#include "store/brandingfiles.h"
#include "store/maindata.h"
#include "upload/uploadmanager.h"
#include "upload/uploadworker.h"

#include "gui/upload/uploadtaskform.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/upload/taskbarhint.h"
#include "gui/upload/uploadlink.h"

namespace albumist::gui {

namespace {

// Task list columns: the table's order, the hidden ones kept for their labels.
struct GridColumn {
  const char* label;
  // A width in characters, which the constructor converts to pixels.
  int widthChars;
  bool visible;
};
constexpr GridColumn kColumns[] = {
    {"作品号", 6, false}, {"作品名称", 30, true}, {"产品类型", 12, false}, {"状态", 8, true}, {"制作时间", 20, true},
};
// These indices address kColumns and the per-row text array in FillGrid, so all three must keep
// the same order.
enum { kColServerWorkId, kColSaveName, kColGoodType, kColState, kColLastEditTime };

// Falls back to a drawn icon when the application has none, so the result built from the pixmap is
// never null.
QIcon MainIcon() {
  QIcon icon = QApplication::windowIcon();
  if (!icon.isNull()) return icon;
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0x2f, 0x80, 0xd0));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(2, 2, 28, 28);
  painter.setBrush(Qt::white);
  // Seven points: the tip at (16, 7), the head's corners at x 7 and 25 on y 17, and a shaft 8 px
  // wide down to y 25.
  const QPoint arrow[] = {{16, 7}, {25, 17}, {20, 17}, {20, 25}, {12, 25}, {12, 17}, {7, 17}};
  painter.drawPolygon(arrow, 7);
  return QIcon(pixmap);
}

}  // namespace

THttpUploadTaskForm::THttpUploadTaskForm(AppContext& context, const UploadManagerArgs& args, const UploadTiming& timing,
                                         QWidget* parent)
    : QWidget(parent),
      context(context),
      data(std::make_unique<TMainData>(context.config, context.log, context.ports)),
      timing(timing) {
  // These are the same constants UploadLinkName builds the socket name from.
  setObjectName(QString::fromUtf8(kUploadWindowClass));
  setWindowTitle(QString::fromUtf8(kUploadWindowCaption));
  // An ordinary window, placed by the window manager; the tray icon stands for the manager, so
  // showEvent keeps it off the task bar.
  resize(416, 386);
  // Runs before UploadTaskManager receives *data further down.
  data->DataModuleCreate();

  grid = new QTableWidget(this);
  grid->setColumnCount(static_cast<int>(std::size(kColumns)));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->hide();
  grid->setWordWrap(false);
  // Widths count characters of the legacy code page, where a Chinese character takes two.
  const QFontMetrics metrics(grid->font());
  // Half the advance of one Chinese character, rounded up. A 13 px glyph gives 7, so the
  // 30-character name column becomes 30 × 7 + 8 = 218 px.
  const int charWidth = (metrics.horizontalAdvance(QChar(0x4E2D)) + 1) / 2;
  for (int c = 0; c < grid->columnCount(); ++c) {
    grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(kColumns[c].label)));
    grid->setColumnWidth(c, kColumns[c].widthChars * charWidth + 8);
    grid->setColumnHidden(c, !kColumns[c].visible);
  }
  btnUpload = new QPushButton(QStringLiteral("上传"), this);
  btnDelete = new QPushButton(QStringLiteral("删除"), this);
  btnAbort = new QPushButton(QStringLiteral("取消上传"), this);
  progressBox = new QGroupBox(QString::fromUtf8(kStartCaption), this);
  progress = new QProgressBar(progressBox);
  // ResetProgress sets the idle caption, which the next line replaces with the start caption.
  ResetProgress();
  progressBox->setTitle(QString::fromUtf8(kStartCaption));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnUpload);
  buttons->addWidget(btnDelete);
  buttons->addStretch();
  auto* box = new QHBoxLayout(progressBox);
  box->addWidget(progress, 1);
  box->addWidget(btnAbort);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(grid, 1);
  layout->addWidget(progressBox);

  UploadManagerOptions options;
  options.timing = timing;
  options.userId = args.FUserID;
  options.ticket = args.FSSOTicketValue;
  UploadManagerView view;
  view.showWindow = [this] { ShowAndRaise(); };
  view.taskListChanged = [this] { FillGrid(); };
  view.setCaption = [this](const std::string& text) { progressBox->setTitle(QString::fromStdString(text)); };
  // No count yet means an empty bar: an equal range would draw Qt's busy indicator instead.
  view.setProgressMax = [this](int max) { progress->setRange(0, std::max(max, 1)); };
  view.setProgressPosition = [this](int position) { progress->setValue(position); };
  view.setAttemptRunning = [this](bool running) {
    btnUpload->setEnabled(!running);
    btnDelete->setEnabled(!running);
    btnAbort->setEnabled(running);
  };
  view.queueEmptied = [this] { ResetProgress(); };
  // The view's callbacks dereference the widgets, so the manager is created only after every one
  // of them exists.
  manager = std::make_unique<UploadTaskManager>(context.config, *data, context.log, context.ports, context.mainThread,
                                                options, view);
  manager->OpenTaskList();

  // The lambda takes only the first argument of currentCellChanged, the new current row, which is
  // -1 when there is none.
  connect(grid, &QTableWidget::currentCellChanged, this, [this](int row) { manager->SetCurrentRow(row); });
  connect(btnUpload, &QPushButton::clicked, this, [this] { manager->BtnUploadClick(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { manager->BtnDeleteClick(); });
  connect(btnAbort, &QPushButton::clicked, this, [this] { manager->BtnAbortClick(); });

  InstallTrayIcon();
  link = new QLocalServer(this);
  // Only processes of the same user may connect.
  link->setSocketOptions(QLocalServer::UserAccessOption);
  const QString linkName = UploadLinkName(context.config.Folders().data);
  // Clears a leftover socket of the same name first, because on Unix listen fails when the path
  // already exists.
  QLocalServer::removeServer(linkName);
  if (link->listen(linkName))
    connect(link, &QLocalServer::newConnection, this, [this] { ReadLink(); });
  else
    WriteLog(context.log, "上传任务列表：本地连接无法监听，原因：" + link->errorString().toStdString());
  // Started last, once the manager and all widgets are ready.
  StartTimers();
}

THttpUploadTaskForm::~THttpUploadTaskForm() {
  manager.reset();  // the worker stops before the data module goes
}

void THttpUploadTaskForm::ResetProgress() {
  progress->setRange(0, 1);
  progress->setValue(0);
  progressBox->setTitle(QString::fromUtf8(kIdleCaption));
}

bool THttpUploadTaskForm::Listening() const { return link && link->isListening(); }

void THttpUploadTaskForm::FillGrid() {
  const auto& rows = manager->TaskRows();
  // Signals are blocked while the rows are rebuilt, so setRowCount and selectRow do not feed
  // currentCellChanged back into SetCurrentRow.
  const QSignalBlocker blocker(grid);
  grid->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const CardRow& row = rows[r];
    // One text for each kColumns entry, hidden columns included.
    const QString texts[] = {QString::fromStdString(row.ServerWorkId), QString::fromStdString(row.saveName),
                             QString::number(row.GoodType), QString::fromStdString(UploadStateText(row.State)),
                             QString::fromStdString(row.lastEditTime)};
    for (int c = 0; c < grid->columnCount(); ++c) {
      auto* item = new QTableWidgetItem(texts[c]);
      if (row.State == kStateUploading) item->setForeground(QColor(0x87, 0xce, 0xeb));  // sky blue
      if (row.State == kStateCancelled) item->setForeground(QColor(0xff, 0x00, 0xff));  // fuchsia
      if (row.State == kStateFailed) item->setBackground(QColor(0xff, 0x00, 0x00));
      grid->setItem(r, c, item);
    }
  }
  // The manager's row is restored only when it has one.
  if (manager->CurrentRow() >= 0) grid->selectRow(manager->CurrentRow());
}

void THttpUploadTaskForm::InstallTrayIcon() {
  const QIcon icon = MainIcon();
  if (icon.isNull()) return;
  setWindowIcon(icon);
  trayMenu = new QMenu(this);
  QAction* showMain = trayMenu->addAction(QStringLiteral("显示主界面"));
  showMain->setVisible(false);
  trayMenu->addSeparator();
  connect(trayMenu->addAction(QStringLiteral("上传任务")), &QAction::triggered, this, [this] { ToggleVisible(); });
  trayMenu->addSeparator();
  connect(trayMenu->addAction(QStringLiteral("退出")), &QAction::triggered, this, [this] {
    // quitting makes closeEvent accept the close instead of hiding. quit() is needed because
    // setQuitOnLastWindowClosed(false) keeps the event loop running after the window closes.
    quitting = true;
    close();
    QApplication::quit();
  });
  trayIcon = new QSystemTrayIcon(icon, this);
  trayIcon->setToolTip(QApplication::applicationDisplayName());
  trayIcon->setContextMenu(trayMenu);
  connect(trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    // A single or double click shows the window; the context click is left to the menu.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) ShowAndRaise();
  });
  trayIcon->show();
}

// The timer belongs to the form; StartTimers discards the returned pointer.
QTimer* THttpUploadTaskForm::RepeatingTimer(int intervalMs, void (UploadTaskManager::*work)()) {
  auto* timer = new QTimer(this);
  timer->setInterval(intervalMs);
  // Off while its work runs, so runs never overlap.
  connect(timer, &QTimer::timeout, this, [this, timer, work] {
    timer->stop();
    ((*manager).*work)();
    timer->start();
  });
  timer->start();
  return timer;
}

void THttpUploadTaskForm::StartTimers() {
  RepeatingTimer(timing.actionIntervalMs, &UploadTaskManager::TimerAction);
  RepeatingTimer(timing.refreshOrderIntervalMs, &UploadTaskManager::TimerRefreshOrder);
  RepeatingTimer(timing.getCanUploadIntervalMs, &UploadTaskManager::TimerGetCanUploadWork);
  // The automatic upload runs only once, autoUploadDelayMs after start.
  QTimer::singleShot(timing.autoUploadDelayMs, this, [this] { manager->TimerAutoUpload(); });
}

void THttpUploadTaskForm::ReadLink() {
  // Takes every pending connection; each socket deletes itself once its peer disconnects.
  while (QLocalSocket* socket = link->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto readLines = [this, socket] {
      while (socket->canReadLine()) {
        // Trimming drops "\r" and surrounding spaces, and empty lines are skipped. A partial line
        // waits in the buffer until its newline arrives.
        const QByteArray line = socket->readLine().trimmed();
        if (!line.isEmpty()) manager->ReceiveText(line.toStdString());
      }
    };
    connect(socket, &QLocalSocket::readyRead, this, readLines);
    // Also reads at once, for lines that arrived before the readyRead connection existed.
    readLines();
  }
}

void THttpUploadTaskForm::ShowAndRaise() {
  if (!isVisible()) show();
  raise();
  activateWindow();
}

void THttpUploadTaskForm::ToggleVisible() {
  if (isVisible())
    hide();
  else
    ShowAndRaise();
}

void THttpUploadTaskForm::showEvent(QShowEvent* event) {
  // Only shows triggered by show() are non-spontaneous and come right before mapping; shows from
  // the window system, such as de-iconifying, are skipped.
  if (!event->spontaneous()) KeepOffTaskBar(*this);
  QWidget::showEvent(event);
}

void THttpUploadTaskForm::closeEvent(QCloseEvent* event) {
  if (quitting) {
    if (trayIcon) trayIcon->hide();
    event->accept();
    return;
  }
  // The caption's close button hides the window; the manager keeps working in the tray.
  hide();
  // Ignoring the event keeps the widget alive, which WA_DeleteOnClose would otherwise delete.
  event->ignore();
}

THttpUploadTaskForm* CreateUploadTaskForm(AppContext& context, const std::vector<std::string>& arguments) {
  UploadManagerArgs args;
  // The ticket is read from the kTicketVariable environment entry that LaunchUploadManager sets.
  if (!ParseUploadCommandLine(arguments, qEnvironmentVariable(kTicketVariable).toStdString(), args)) return nullptr;
  const TBrandingValues branding = ApplyBranding(context.config);
  if (!branding.Title.empty()) {
    QApplication::setApplicationDisplayName(QString::fromStdString(branding.Title));
    context.ports.title = branding.Title;
  }
  // Hiding the window to the tray must not end the process, so only the tray's exit action quits.
  QApplication::setQuitOnLastWindowClosed(false);
  auto* form = new THttpUploadTaskForm(context, args);
  // The form deletes itself after an accepted close, and closeEvent accepts only from the exit
  // action.
  form->setAttribute(Qt::WA_DeleteOnClose);
  return form;
}

}  // namespace albumist::gui
