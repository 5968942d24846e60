#pragma once
// Driving modal dialogs from a test without ever waiting on one: a poll on the event loop finds
// the dialog once it is up, and anything still open after 20 s is closed.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

namespace albumist::test {

inline constexpr int kModalGuardMs = 20000;

// Runs `act` once on the first modal dialog of type Form that comes up.
template <class Form>
void WhenOpen(std::function<void(Form&)> act) {
  auto* poll = new QTimer(qApp);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(poll, &QTimer::timeout, [poll, clock, act] {
    if (auto* form = qobject_cast<Form*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      act(*form);
    } else if (clock->elapsed() > kModalGuardMs) {
      poll->stop();
      poll->deleteLater();
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
    }
  });
  poll->start(10);
}

// Runs `open` (which shows a modal dialog and returns its answer) and closes the dialog left
// open once `finished` holds, or after 20 s.
inline bool RunModalUntil(const std::function<bool()>& open, const std::function<bool()>& finished) {
  QTimer closer;
  QElapsedTimer clock;
  clock.start();
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (!finished() && clock.elapsed() < kModalGuardMs) return;
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
  });
  closer.start(20);
  return open();
}

}  // namespace albumist::test
