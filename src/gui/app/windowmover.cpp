/*
 * Lets a frameless window be dragged by its bars, with one filter object watching every bar added.
 * A left press records the grab point, and the first move hands the drag to the window system.
 * When the window system declines, each later move places the window under the mouse. A double
 * click on a bar flagged at AddBar runs the toggle callback. All bars share one press state.
 */
#include "gui/app/windowmover.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace albumist::gui {

namespace {
// Each bar carries its own flag as a dynamic property, so one filter can serve bars that toggle on
// a double click and bars that do not.
const char* const kTogglesProperty = "albumistDoubleClickToggles";
}

WindowMover::WindowMover(QWidget* window, std::function<void()> toggle)
    : QObject(window), window(window), toggleMaximise(std::move(toggle)) {}

void WindowMover::AddBar(QWidget* bar, bool doubleClickToggles) {
  bar->setProperty(kTogglesProperty, doubleClickToggles);
  bar->installEventFilter(this);
}

bool WindowMover::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) break;
      pressed = true;
      manualMove = false;
      // Offset from the frame's corner to the grab point. A press at (500,310) on a window at
      // (400,300) keeps (100,10); a later move to (700,400) then puts the window at (600,390).
      dragOffset = mouse->globalPosition().toPoint() - window->frameGeometry().topLeft();
      return true;
    }
    case QEvent::MouseMove:
      if (pressed) {
        // The window system's own move keeps the window on screen and snaps as the user expects;
        // it starts on the first move so that a double click still arrives.
        if (!manualMove && window->windowHandle() && window->windowHandle()->startSystemMove()) {
          // The window system now owns the drag, so later moves are left alone until the next
          // press.
          pressed = false;
          return true;
        }
        manualMove = true;
        window->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - dragOffset);
        return true;
      }
      break;
    case QEvent::MouseButtonRelease: pressed = false; break;
    case QEvent::MouseButtonDblClick:
      pressed = false;
      if (watched->property(kTogglesProperty).toBool() && toggleMaximise) {
        toggleMaximise();
        return true;
      }
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace albumist::gui
