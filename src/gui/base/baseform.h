#pragma once
// The common borderless dialog: a drawn 24-pixel caption bar with the application icon, the
// caption and one close button, a thin frame, and the dialog's own controls in `Panel1()`.
// A press on the caption bar drags the dialog.
#include <QDialog>
#include <QPoint>

class QLabel;
class QToolButton;

namespace albumist::gui {

class TBaseForm : public QDialog {
  Q_OBJECT
 public:
  explicit TBaseForm(QWidget* parent = nullptr);

  // The area for the dialog's own controls.
  QWidget* Panel1() const { return panel; }
  // Sets the caption drawn in the caption bar (and the window title).
  void SetCaption(const QString& caption);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* captionBar = nullptr;
  QLabel* captionLabel = nullptr;
  QToolButton* ToolButtonClose = nullptr;
  QWidget* panel = nullptr;
  QPoint dragOffset;
  bool dragging = false;
};

}  // namespace albumist::gui
