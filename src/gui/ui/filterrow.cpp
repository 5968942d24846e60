/*
 * FilterLabel is a clickable label that reports its tag on a left click, underlines itself while
 * hovered and marks selection both with a bold font and with a "selected" dynamic property the
 * stylesheet reads. FilterRow lays out a caption and a holder line of such labels. Rebuild
 * recreates the labels and wires each click first to Select and then to TagClicked, so listeners
 * reading SelectedTag already see the clicked tag.
 */
#include "gui/ui/filterrow.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStyle>

namespace albumist::gui {
namespace {

constexpr int kCaptionGap = 10;  // from the row caption to the first label

// Applies a changed dynamic property to the stylesheet's rules.
void Repolish(QWidget* widget) {
  // Stylesheet rules that test a property are not re-evaluated when it changes, so the style is
  // removed and applied again.
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
}

}  // namespace

FilterLabel::FilterLabel(const QString& caption, int tag, QWidget* parent) : QLabel(caption, parent), tag(tag) {
  setObjectName(QStringLiteral("FilterLabel"));
  setCursor(Qt::PointingHandCursor);
  // Set from the start so a rule on selected=false matches before any selection.
  setProperty("selected", false);
}

void FilterLabel::SetSelected(bool on) {
  selected = on;
  setProperty("selected", on);
  QFont f = font();
  f.setBold(on);
  setFont(f);
  Repolish(this);
}

void FilterLabel::SetUnderline(bool on) {
  QFont f = font();
  f.setUnderline(on);
  setFont(f);
}

// A left click is consumed here; other buttons go on to QLabel.
void FilterLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    Q_EMIT Clicked(tag);
    return;
  }
  QLabel::mousePressEvent(event);
}

void FilterLabel::enterEvent(QEnterEvent* event) {
  SetUnderline(true);
  QLabel::enterEvent(event);
}

void FilterLabel::leaveEvent(QEvent* event) {
  SetUnderline(false);
  QLabel::leaveEvent(event);
}

FilterRow::FilterRow(const QString& objectName, const QString& caption, int spacing, int top, QWidget* parent)
    : QWidget(parent) {
  setObjectName(objectName);
  setAttribute(Qt::WA_StyledBackground, true);
  // As tall as its labels in the font in use (never below the shop's 25 pixels): a fixed
  // height cuts them off in a larger font.
  setMinimumHeight(25);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(10, top, 10, 0);
  layout->setSpacing(kCaptionGap);
  layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* title = new QLabel(caption, this);
  title->setObjectName(QStringLiteral("FilterCaption"));
  layout->addWidget(title);
  auto* holder = new QWidget(this);
  line = new QHBoxLayout(holder);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(spacing);
  layout->addWidget(holder);
  layout->addStretch(1);
}

void FilterRow::Rebuild(const std::vector<Entry>& entries) {
  // Deleting a widget also takes it out of the layout, so the line holds only the new labels
  // afterwards.
  for (FilterLabel* label : labels) delete label;
  labels.clear();
  const auto add = [this](const QString& caption, int tag) {
    auto* label = new FilterLabel(caption, tag, line->parentWidget());
    // Select runs before the signal so the row's state is current when handlers read it.
    connect(label, &FilterLabel::Clicked, this, [this](int clicked) {
      Select(clicked);
      Q_EMIT TagClicked(clicked);
    });
    line->addWidget(label);
    labels.push_back(label);
  };
  add(QString::fromUtf8("全部"), 0);
  for (const Entry& entry : entries) add(entry.caption, entry.tag);
  Select(0);
}

// With duplicate tags only the first match is selected. The tag is stored even when no label has
// it, so Select(7) with no tag 7 leaves every label normal while SelectedTag returns 7.
void FilterRow::Select(int tag) {
  bool found = false;
  for (FilterLabel* label : labels) {
    const bool on = !found && label->Tag() == tag;
    found = found || on;
    label->SetSelected(on);
  }
  selectedTag = tag;
}

}  // namespace albumist::gui
