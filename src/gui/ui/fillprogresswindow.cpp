/*
 * Hands out a FillProgress whose three callbacks drive one progress dialog made on first use.
 * setProgress creates the dialog if needed and sets its maximum, position and label; processEvents
 * pumps the event loop without user input; close closes the dialog only if it was ever made. The
 * callbacks capture this window, so they must not be called after it is destroyed.
 */
#include "gui/ui/fillprogresswindow.h"

#include <QApplication>
#include <QProgressDialog>

namespace albumist::gui {

FillProgressWindow::FillProgressWindow(QWidget* parent) : parent(parent) {}

FillProgressWindow::~FillProgressWindow() = default;

FillProgress FillProgressWindow::Progress() {
  FillProgress progress;
  progress.setProgress = [this](int max, int position, const std::string& prompt) {
    QProgressDialog& shown = Dialog();
    shown.setMaximum(max);
    shown.setValue(position);
    shown.setLabelText(QString::fromStdString(prompt));
  };
  progress.processEvents = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
  progress.close = [this] {
    if (dialog) dialog->close();
  };
  return progress;
}

QProgressDialog& FillProgressWindow::Dialog() {
  if (!dialog) {
    dialog = std::make_unique<QProgressDialog>(parent);
    dialog->setWindowTitle(QString::fromUtf8(kLoadingProductsPrompt));
    // No cancel button, and a minimum duration of zero so it appears at once instead of after the
    // default delay.
    dialog->setCancelButton(nullptr);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setMinimumDuration(0);
  }
  return *dialog;
}

}  // namespace albumist::gui
