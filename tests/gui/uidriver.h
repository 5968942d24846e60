#pragma once
// Driving windows from a test: typing as an input method does, and modal dialogs without ever
// waiting on one (a poll on the event loop finds the dialog once it is up, and anything still
// open after 20 s is closed).
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <functional>
#include <memory>

namespace albumist::test {

inline constexpr int kModalGuardMs = 20000;

// Types each character as a key press carrying that text (any script, unlike QTest::keyClicks).
inline void TypeText(QWidget* edit, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
  }
}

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
