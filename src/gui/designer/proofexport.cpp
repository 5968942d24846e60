/*
 * Writes the proof PDF on a jthread while a window-modal progress dialog runs its own event loop.
 * Progress reaches the dialog through queued calls on the application object, cancelling sets a
 * shared atomic flag that the progress callback reports back to WriteProofPdf, and the worker
 * leaves its result in a mutex-guarded Outcome that is read after the join.
 */
#include "gui/designer/proofexport.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace albumist::gui {
namespace {

// What the worker hands back; read on the window's thread once the worker has ended.
struct Outcome {
  std::mutex mutex;
  bool written = false;
  std::string errorMsg;
};

}  // namespace

bool ExportProofPdf(QWidget* parent, const ProofPdfRequest& request, std::string& errorMsg) {
  const int total = static_cast<int>(request.pictures.size());
  // The range is at least 0..1, so an empty picture list still gives a valid bar.
  QProgressDialog dialog(QStringLiteral("正在导出PDF样稿…"), QStringLiteral("取消"), 0, std::max(1, total), parent);
  dialog.setObjectName(QStringLiteral("ProofPdfProgress"));
  dialog.setWindowTitle(QStringLiteral("导出PDF样稿"));
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setMinimumDuration(0);
  dialog.setValue(0);

  auto stop = std::make_shared<std::atomic<bool>>(false);
  auto outcome = std::make_shared<Outcome>();
  // Queued calls may run after the dialog is destroyed; QPointer lets them see that and do
  // nothing.
  QPointer<QProgressDialog> shown(&dialog);
  QObject::connect(&dialog, &QProgressDialog::canceled, [stop] { *stop = true; });
  std::jthread worker([request, stop, outcome, shown] {
    std::string failure;
    const bool written = WriteProofPdf(request, [stop, shown](int done, int all) {
      QMetaObject::invokeMethod(qApp, [shown, done, all] {
        if (!shown) return;
        shown->setValue(done);
        shown->setLabelText(QStringLiteral("正在导出PDF样稿… %1 / %2").arg(done).arg(all));
      }, Qt::QueuedConnection);
      // Returning false asks WriteProofPdf to stop.
      return !*stop;
    }, failure);
    {
      std::lock_guard<std::mutex> lock(outcome->mutex);
      outcome->written = written;
      outcome->errorMsg = failure;
    }
    // Accepting ends dialog.exec() once the worker has finished.
    QMetaObject::invokeMethod(qApp, [shown] { if (shown) shown->accept(); }, Qt::QueuedConnection);
  });
  dialog.exec();
  // Stopped by 取消 (or the dialog closed): the worker ends after the page it is on.
  *stop = true;
  worker.join();
  std::lock_guard<std::mutex> lock(outcome->mutex);
  errorMsg = outcome->errorMsg;
  return outcome->written;
}

}  // namespace albumist::gui
