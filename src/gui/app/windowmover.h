#pragma once
// Lets the user move a frameless window by dragging its drawn bars, and toggle maximise by
// double-clicking some of them. The window system moves the window where it can; elsewhere
// the window follows the mouse.
#include <QObject>
#include <QPoint>
#include <functional>

class QWidget;

namespace albumist::gui {

class WindowMover : public QObject {
  Q_OBJECT
 public:
  // `toggleMaximise` runs on a double click on a bar added with `doubleClickToggles`.
  WindowMover(QWidget* window, std::function<void()> toggleMaximise);

  void AddBar(QWidget* bar, bool doubleClickToggles);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window;
  std::function<void()> toggleMaximise;
  QPoint dragOffset;
  bool pressed = false;
  bool manualMove = false;  // the window system declined to move the window: follow the mouse
};

}  // namespace albumist::gui
