/*
 * A 20 ms timer polls the active modal widget and matches it against a queue of expected steps. A
 * match removes that step and any optional steps before it, and the answer runs later in an
 * event-loop turn of its own. Answered dialogs are remembered until they close so they are not
 * answered twice. A dialog that matches no step is recorded as unexpected and closed after a grace
 * period. Finish runs the event loop until the required steps are gone or a stranger appears.
 */
#include "dialogscript.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>

#include "gui/base/eventwait.h"
#include "realinput.h"

namespace albumist::test {
namespace {

constexpr int kPollMs = 20;
// How long a dialog nobody expected stays before it is closed: a message box shortly (long enough
// to be seen on a screenshot), anything else after a while (it may still be on its way to an
// expected one).
constexpr qint64 kUnaskedBoxMs = 1500;
constexpr qint64 kUnaskedDialogMs = 30000;

std::string Describe(QWidget& dialog) {
  // Message boxes are told apart by their text, other dialogs by class name and title.
  if (auto* box = qobject_cast<QMessageBox*>(&dialog)) return "message box \"" + box->text().toStdString() + "\"";
  return std::string(dialog.metaObject()->className()) + " \"" + dialog.windowTitle().toStdString() + "\"";
}

}  // namespace

QString PlainText(QString text) {
  // The ampersands go first, so what is left of a mark such as "(&Y)" ends as "(Y)", which the
  // pattern strips from the end.
  text.remove(QLatin1Char('&'));
  static const QRegularExpression shortcut(QStringLiteral("\\([A-Za-z0-9]\\)$"));
  return text.remove(shortcut).trimmed();
}

void ClickMessageBoxButton(QMessageBox& box, const QString& button) {
  QStringList offered;
  for (QAbstractButton* b : box.buttons()) {
    offered << b->text();
    // The first button in the box's order whose cleaned text starts with the wanted prefix is
    // clicked.
    if (PlainText(b->text()).startsWith(button)) {
      Click(b);
      return;
    }
  }
  ADD_FAILURE() << "\"" << box.text().toStdString() << "\" offers no button " << button.toStdString() << " but "
                << offered.join(QStringLiteral(", ")).toStdString();
  // Rejecting ends the box's own event loop, so the walk goes on and fails instead of hanging.
  box.reject();
}

DialogScript::DialogScript() {
  poll.setInterval(kPollMs);
  connect(&poll, &QTimer::timeout, this, &DialogScript::Poll);
  // QTimer also fires inside a modal dialog's own event loop, which is why polling can see dialogs
  // opened by a blocking click.
  poll.start();
}

DialogScript::~DialogScript() = default;

DialogScript& DialogScript::Expect(std::string what, Match match, Act act, bool optional) {
  steps.push_back({std::move(what), std::move(match), std::move(act), optional});
  return *this;
}

DialogScript& DialogScript::Answer(const QString& text, const QString& button, bool optional) {
  return Expect(
      "message box \"" + text.toStdString() + "\" answered " + button.toStdString(),
      [text](QWidget& w) {
        auto* box = qobject_cast<QMessageBox*>(&w);
        return box && box->text().contains(text);
      },
      [button](QWidget& w) { ClickMessageBoxButton(*qobject_cast<QMessageBox*>(&w), button); },
      optional);
}

void DialogScript::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  std::erase_if(answered, [](const QPointer<QWidget>& w) { return w.isNull() || !w->isVisible(); });
  // A dialog still on top after its answer is skipped rather than answered again or counted as
  // unexpected.
  if (!modal || !modal->isVisible() || std::find(answered.begin(), answered.end(), modal) != answered.end()) return;
  // The next step, or one after optional steps that did not come.
  for (size_t i = 0; i < steps.size(); ++i) {
    // Example: with steps [optional A, B, C], a dialog matching B erases A and B and leaves C. A
    // dialog matching C stops the search at B, which is required, and is treated as unasked.
    if (steps[i].match(*modal)) {
      Step step = std::move(steps[i]);
      steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      Run(*modal, std::move(step));
      return;
    }
    if (!steps[i].optional) break;
  }
  // Progress dialogs that match no step are never counted as unexpected or closed.
  if (qobject_cast<QProgressDialog*>(modal)) return;
  Unasked(*modal);
}

void DialogScript::Run(QWidget& dialog, Step step) {
  // The dialog is recorded before its answer is queued, so the polls every 20 ms meanwhile skip
  // it.
  answered.emplace_back(&dialog);
  // The count stays raised until the queued answer has run, so Finish cannot report success before
  // that.
  ++answering;
  QPointer<QWidget> target(&dialog);
  // In a turn of its own: the answer may open the next dialog, whose loop this poll must see.
  QTimer::singleShot(0, this, [this, target, step = std::move(step)] {
    // target is a QPointer, so a dialog deleted before this turn shows up as null instead of
    // dangling.
    if (target && watcher) watcher(*target, step.what);
    if (target)
      step.act(*target);
    else
      ADD_FAILURE() << step.what << ": the dialog went before it was answered";
    --answering;
  });
}

void DialogScript::Unasked(QWidget& dialog) {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  // A new stranger is recorded once, on the first poll that sees it; later polls only measure how
  // long it has stayed.
  if (stranger != &dialog) {
    stranger = &dialog;
    strangerSince = now;
    unexpected.push_back(Describe(dialog));
    if (watcher) watcher(dialog, "unexpected");
    return;
  }
  const qint64 patience = qobject_cast<QMessageBox*>(&dialog) ? kUnaskedBoxMs : kUnaskedDialogMs;
  if (now - strangerSince < patience) return;
  // reject ends a QDialog's exec loop as rejected; other widgets are simply closed.
  if (auto* modal = qobject_cast<QDialog*>(&dialog))
    modal->reject();
  else
    dialog.close();
}

bool DialogScript::Finish(int ms) {
  const auto met = [this] {
    // Met when no queued answer is still pending and only optional steps remain.
    return answering == 0 && std::none_of(steps.begin(), steps.end(), [](const Step& s) { return !s.optional; });
  };
  // A dialog nobody expected means the walk went astray: no use waiting for the rest.
  const size_t before = unexpected.size();
  gui::RunEventsUntil([&] { return met() || unexpected.size() > before; }, ms);
  const bool done = met();
  // Leftover optional steps are dropped so they cannot match dialogs of a later use of the script.
  if (done) steps.clear();
  return done && unexpected.empty();
}

std::vector<std::string> DialogScript::Pending() const {
  std::vector<std::string> pending;
  for (const Step& s : steps)
    if (!s.optional) pending.push_back(s.what);
  return pending;
}

std::string DialogScript::Report() const {
  std::string report;
  for (const std::string& what : Pending()) report += "\n  never came: " + what;
  for (const std::string& what : unexpected) report += "\n  came unasked: " + what;
  return report;
}

void ChooseInFileDialog(QFileDialog& dialog, const std::vector<std::string>& paths) {
  // These object names belong to Qt's own widget-based file dialog; a native chooser lacks them.
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  if (!name || !buttons) {
    ADD_FAILURE() << "the file chooser has no name field or buttons of its own (a native chooser?)";
    dialog.reject();
    return;
  }
  QString typed;
  // One path is typed bare, while several are each quoted with a trailing space, e.g. "a.jpg"
  // "b.jpg" .
  if (paths.size() == 1) {
    typed = QString::fromStdString(paths.front());
  } else {
    for (const std::string& path : paths) typed += QLatin1Char('"') + QString::fromStdString(path) + QStringLiteral("\" ");
  }
  ReplaceText(name, typed);
  for (QAbstractButton* button : buttons->buttons()) {
    // The first button with the accept role gets a real click.
    if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
      Click(button);
      return;
    }
  }
  ADD_FAILURE() << "the file chooser has no accept button";
  dialog.reject();
}

}  // namespace albumist::test
