#pragma once
// The progress window of the product dataset's fill on the catalogue page. It is made when the
// rows are first counted, not while the product pictures download (they have a dialog of their
// own), and it lets paints and timers run but no clicks, so no other category starts meanwhile.
#include <memory>

#include "store/productdataset.h"

class QProgressDialog;
class QWidget;

namespace albumist::gui {

class FillProgressWindow {
 public:
  explicit FillProgressWindow(QWidget* parent);
  ~FillProgressWindow();
  FillProgressWindow(const FillProgressWindow&) = delete;
  FillProgressWindow& operator=(const FillProgressWindow&) = delete;

  // The fill's progress port; valid while this window lives.
  FillProgress Progress();

 private:
  QProgressDialog& Dialog();

  QWidget* parent;
  std::unique_ptr<QProgressDialog> dialog;
};

}  // namespace albumist::gui
