#pragma once
// The modal dialogs a walk expects, answered in order with real input. A modal dialog runs its
// own event loop (the click that opened it returns only when it closed), so the answers come
// from a timer that looks at the active modal widget; each answer runs in a turn of the event
// loop of its own, so it may open the next dialog. A message box nobody expected is noted and
// closed, and so is any other dialog still open unexpected after a while, so that a walk fails
// instead of hanging. Progress dialogs end by themselves and are left alone.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QFileDialog;
class QMessageBox;
class QWidget;

namespace albumist::test {

class DialogScript : public QObject {
 public:
  using Match = std::function<bool(QWidget&)>;
  using Act = std::function<void(QWidget&)>;
  // Called with each dialog just before it is answered (a screenshot, for instance).
  using Watcher = std::function<void(QWidget&, const std::string& what)>;

  DialogScript();
  ~DialogScript() override;

  // The next dialog must match; `act` answers it. An optional one may not come: a dialog that
  // matches the step after it passes it by.
  DialogScript& Expect(std::string what, Match match, Act act, bool optional = false);
  // A dialog of class Form.
  template <class Form>
  DialogScript& On(std::string what, std::function<void(Form&)> act, bool optional = false) {
    return Expect(
        std::move(what), [](QWidget& w) { return qobject_cast<Form*>(&w) != nullptr; },
        [act = std::move(act)](QWidget& w) { act(*qobject_cast<Form*>(&w)); }, optional);
  }
  // A message box whose text contains `text`, answered with a click on the button whose text
  // (without its shortcut mark) starts with `button`.
  DialogScript& Answer(const QString& text, const QString& button, bool optional = false);
  DialogScript& AnswerIfAsked(const QString& text, const QString& button) { return Answer(text, button, true); }

  void SetWatcher(Watcher watcher) { this->watcher = std::move(watcher); }

  // Runs the event loop until every expected dialog has been answered (steps left that were
  // optional are dropped); false after `ms`, or as soon as a dialog came unasked, with what went
  // wrong in Report().
  bool Finish(int ms = 60000);
  // The required steps not yet met.
  std::vector<std::string> Pending() const;
  // The texts of message boxes (and names of other dialogs) that came unasked.
  const std::vector<std::string>& Unexpected() const { return unexpected; }
  // Pending and unexpected dialogs, for a failure message; empty when all went as expected.
  std::string Report() const;
  // Forgets what came unexpected (after a walk has looked at it).
  void ClearUnexpected() { unexpected.clear(); }

 private:
  struct Step {
    std::string what;
    Match match;
    Act act;
    bool optional = false;
  };
  void Poll();
  void Run(QWidget& dialog, Step step);
  void Unasked(QWidget& dialog);

  std::deque<Step> steps;
  std::vector<std::string> unexpected;
  Watcher watcher;
  QTimer poll;
  int answering = 0;  // answers running now
  // The dialogs answered that are still there (closing, or waiting for the work their answer
  // started, with a dialog of that work on top of them for a while).
  std::vector<QPointer<QWidget>> answered;
  QPointer<QWidget> stranger;  // an unexpected dialog being watched, and since when
  qint64 strangerSince = 0;
};

// The text of a button or label without its shortcut marks ("是(&Y)" -> "是(Y)" -> "是").
QString PlainText(QString text);

// Clicks the message box's button whose text (without its shortcut mark) starts with `button`;
// without such a button, fails the test and closes the box.
void ClickMessageBoxButton(QMessageBox& box, const QString& button);

// In the file chooser: types the files' full paths into its name field (several in quotes) and
// clicks its accept button.
void ChooseInFileDialog(QFileDialog& dialog, const std::vector<std::string>& paths);

}  // namespace albumist::test
