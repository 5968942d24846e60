#pragma once
// The modal progress dialog the engines run (downloads, photo import): a progress bar with its
// prompt and a cancel button, with its own event loop so that reports keep arriving.
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>

#include "foundation/modalprogress.h"

namespace albumist::gui {

class ModalProgressDialog : public ModalProgress {
 public:
  void Run(const std::string& caption, const std::function<void()>& start, const std::function<void()>& cancel) override;
  void Show(const ProgressState& state) override;
  void Close() override;

 private:
  QPointer<QProgressDialog> dialog;
  QEventLoop loop;
  bool closed = false;
};

}  // namespace albumist::gui
