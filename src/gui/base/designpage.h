#pragma once
// The page of the design step as the main window sees it: its close check and the editor bar's
// actions. The design window implements it; until a work is opened a plain page stands in.
#include <QWidget>

namespace albumist::gui {

class DesignPage : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  // True when the page may close now; it may save or ask first.
  virtual bool CheckCanClose() = 0;
  // Returns once a save or order the page has under way has ended and its answer is written:
  // a page that is going away must not drop the shop's answer to an order it sent.
  virtual void FinishRunningSave() = 0;
  virtual void Preview() = 0;
  virtual void SaveAllPreviews() = 0;
  // Add-to-cart with the export flag (type "1").
  virtual void Export() = 0;
};

}  // namespace albumist::gui
