/*
 * Waits by running a nested event loop, which a 10-millisecond timer quits once the condition
 * holds or the limit has passed.
 */
#include "gui/base/eventwait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace albumist::gui {
namespace {

constexpr int kPollMs = 10;

}  // namespace

bool RunEventsUntil(const std::function<bool()>& done, int ms) {
  // When the condition already holds, no loop is started.
  if (done()) return true;
  QElapsedTimer waited;
  waited.start();
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(kPollMs);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done() || (ms >= 0 && waited.elapsed() >= ms)) loop.quit();
  });
  poll.start();
  loop.exec();
  // The condition is asked once more, so the result is false only when the wait timed out.
  return done();
}

}  // namespace albumist::gui
