#include "gui/base/editfilters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

#include "foundation/textutils.h"

namespace albumist::gui {
namespace {

class KeyFilter : public QObject {
 public:
  KeyFilter(QLineEdit* edit, std::function<bool(char32_t)> allowed) : QObject(edit), allowed(std::move(allowed)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Control keys (backspace, Enter, shortcuts) are not characters to filter.
    if (text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & Qt::ControlModifier))
      return QObject::eventFilter(watched, event);
    const auto points = text.toUcs4();
    for (char32_t point : points) {
      char32_t filtered = point;
      FilterKey(filtered);
      if (filtered == 0) return true;
      if (allowed && !allowed(filtered)) {
        QApplication::beep();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<bool(char32_t)> allowed;
};

// Accepts an edit that stays within the limit or does not make the text longer than it was,
// so a long value set by the program can be shortened but not lengthened.
class TypingLimit : public QValidator {
 public:
  TypingLimit(QLineEdit* edit, int maxChars) : QValidator(edit), maxChars(maxChars) {
    committedLength = edit->text().size();
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { committedLength = text.size(); });
  }

  State validate(QString& input, int&) const override {
    return input.size() <= maxChars || input.size() <= committedLength ? Acceptable : Invalid;
  }

 private:
  const int maxChars;
  qsizetype committedLength = 0;
};

}  // namespace

void InstallKeyFilter(QLineEdit* edit, std::function<bool(char32_t)> allowed) {
  edit->installEventFilter(new KeyFilter(edit, std::move(allowed)));
}

void LimitTyping(QLineEdit* edit, int maxChars) { edit->setValidator(new TypingLimit(edit, maxChars)); }

}  // namespace albumist::gui
