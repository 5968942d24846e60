/*
 * Fills the context's message ports with Qt message boxes, gives it a factory of modal progress
 * dialogs, and a main-thread port that queues each task onto the application's event loop.
 */
#include "gui/app/guiports.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QWidget>

#include "foundation/mainthread.h"
#include "foundation/messageports.h"
#include "gui/app/modalprogressdialog.h"

namespace albumist::gui {
namespace {

// Parent for a message box: the active window, else the first visible top-level widget, raised and
// activated; when neither exists it returns null and the box has no parent.
QWidget* BringApplicationWindowToTop() {
  QWidget* window = QApplication::activeWindow();
  if (!window) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) {
        window = w;
        break;
      }
  }
  if (window) {
    window->raise();
    window->activateWindow();
  }
  return window;
}

}  // namespace

void InstallGuiPorts(QApplication& app, AppContext& context) {
  MessagePorts& ports = context.ports;
  ports.warning = [](const std::string& message, const std::string& caption) {
    QMessageBox::warning(BringApplicationWindowToTop(), QString::fromStdString(caption), QString::fromStdString(message));
  };
  // The third argument is ignored, and the question is parented to the active window without
  // raising it.
  ports.askYesNo = [](const std::string& message, const std::string& caption, int) {
    return QMessageBox::question(QApplication::activeWindow(), QString::fromStdString(caption),
                                 QString::fromStdString(message), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  ports.info = [](const std::string& message, const std::string& caption) {
    QMessageBox box(QMessageBox::Information, QString::fromStdString(caption), QString::fromStdString(message),
                    QMessageBox::Ok, BringApplicationWindowToTop());
    // Application modal, so every window of the program stays blocked until OK.
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
  };

  context.progressDialogs = [] { return std::make_unique<ModalProgressDialog>(); };
  context.mainThread = MainThreadPort([&app](MainThreadTask task) {
    // The queued call runs the task later on app's thread, whichever thread posted it; app is
    // captured by reference and must outlive every use of the port.
    QMetaObject::invokeMethod(&app, [task = std::move(task)] { task(); }, Qt::QueuedConnection);
  });
}

}  // namespace albumist::gui
