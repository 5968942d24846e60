#pragma once
// THttpUploadTaskForm: the upload manager's window. Lists the cart entries not yet uploaded,
// runs the manager's four timers, lives in the notification area (hidden instead of closed),
// and listens on the local socket for texts from the design client.
#include <QWidget>
#include <memory>

#include "foundation/appcontext.h"
#include "upload/uploadcommandline.h"
#include "upload/uploadtiming.h"

class QGroupBox;
class QLocalServer;
class QMenu;
class QProgressBar;
class QPushButton;
class QSystemTrayIcon;
class QTableWidget;
class QTimer;

namespace albumist {
class TMainData;
class UploadTaskManager;
}  // namespace albumist

namespace albumist::gui {

class THttpUploadTaskForm : public QWidget {
  Q_OBJECT

 public:
  THttpUploadTaskForm(AppContext& context, const UploadManagerArgs& args, const UploadTiming& timing = {},
                      QWidget* parent = nullptr);
  ~THttpUploadTaskForm() override;

  UploadTaskManager& Manager() { return *manager; }
  QTableWidget* Grid() const { return grid; }
  QMenu* TrayMenu() const { return trayMenu; }
  QSystemTrayIcon* TrayIcon() const { return trayIcon; }
  QPushButton* UploadButton() const { return btnUpload; }
  QPushButton* DeleteButton() const { return btnDelete; }
  QPushButton* AbortButton() const { return btnAbort; }
  QGroupBox* ProgressBox() const { return progressBox; }
  QProgressBar* Progress() const { return progress; }
  bool Listening() const;

  // Shows the window if hidden, brings it to the top and makes it the foreground window.
  void ShowAndRaise();
  // The menu entry "上传任务" and the caption's close button toggle the window.
  void ToggleVisible();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FillGrid();
  // An empty bar under the idle caption, as when no task is queued.
  void ResetProgress();
  void InstallTrayIcon();
  void StartTimers();
  void ReadLink();
  QTimer* RepeatingTimer(int intervalMs, void (UploadTaskManager::*work)());

  AppContext& context;
  std::unique_ptr<TMainData> data;
  std::unique_ptr<UploadTaskManager> manager;
  QTableWidget* grid = nullptr;
  QPushButton* btnUpload = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnAbort = nullptr;
  QGroupBox* progressBox = nullptr;
  QProgressBar* progress = nullptr;
  QSystemTrayIcon* trayIcon = nullptr;
  QMenu* trayMenu = nullptr;
  QLocalServer* link = nullptr;
  UploadTiming timing;
  bool quitting = false;
};

// The UPLOAD run mode: reads the command line (a bad one gives null: the process ends) and
// creates the window, which keeps the process alive while hidden until "退出".
THttpUploadTaskForm* CreateUploadTaskForm(AppContext& context, const std::vector<std::string>& arguments);

}  // namespace albumist::gui
