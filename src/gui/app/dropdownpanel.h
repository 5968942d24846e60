#pragma once
// The small menu under the title bar's drop-down button. It hides itself as soon as the
// cursor is outside it (checked every 100 ms while it is shown).
#include <QFrame>
#include <QTimer>

namespace albumist::gui {

class DropDownPanel : public QFrame {
  Q_OBJECT
 public:
  explicit DropDownPanel(QWidget* parent);

  // Shows the panel with its top-left at `position` (in the parent's coordinates).
  void ShowAt(const QPoint& position);

 Q_SIGNALS:
  void aboutClicked();

 private:
  void TimerCheckOnPopuTimer();

  QTimer TimerCheckOnPopu;
};

}  // namespace albumist::gui
