/*
 * Shows an application-modal progress dialog and blocks in a private event loop until Close is
 * called, so the engine's Show reports are drawn while Run waits. The dialog lives on Run's stack.
 * dialog points at it only during the run, so Show before or after does nothing.
 */
#include "gui/app/modalprogressdialog.h"

#include <QApplication>
#include <QTimer>

namespace albumist::gui {

void ModalProgressDialog::Run(const std::string& caption, const std::function<void()>& start,
                              const std::function<void()>& cancel) {
  // A 0..0 range shows a busy indicator until the first Show sets a maximum.
  QProgressDialog box(QString(), QStringLiteral("取消"), 0, 0, QApplication::activeWindow());
  box.setWindowTitle(QString::fromStdString(caption));
  box.setWindowModality(Qt::ApplicationModal);
  box.setMinimumDuration(0);
  // With auto reset and auto close off, reaching the maximum neither resets nor hides the dialog;
  // only Close ends the run.
  box.setAutoReset(false);
  box.setAutoClose(false);
  box.setMinimumWidth(358);
  QObject::connect(&box, &QProgressDialog::canceled, [&cancel] { cancel(); });
  dialog = &box;
  closed = false;
  box.show();
  // The engine starts once the dialog is up, as its first report may already close it.
  QTimer::singleShot(1, &box, [&start] { start(); });
  if (!closed) loop.exec();
  dialog = nullptr;
}

void ModalProgressDialog::Show(const ProgressState& state) {
  if (!dialog) return;
  dialog->setMaximum(state.maximum);
  dialog->setValue(state.position);
  dialog->setLabelText(QString::fromStdString(state.prompt));
}

void ModalProgressDialog::Close() {
  closed = true;
  loop.quit();
}

}  // namespace albumist::gui
