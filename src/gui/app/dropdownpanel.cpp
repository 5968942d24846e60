/*
 * A one-entry menu panel: ShowAt places and shows it and starts a 100 ms timer, whose ticks hide
 * the panel once the cursor is outside it and stop the timer once the panel is hidden.
 */
#include "gui/app/dropdownpanel.h"

#include <QCursor>
#include <QPushButton>
#include <QVBoxLayout>

namespace albumist::gui {

namespace {
constexpr int kWidth = 128;
constexpr int kEntryHeight = 24;
}  // namespace

DropDownPanel::DropDownPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("PopuMenuPanel"));
  setFrameShape(QFrame::Box);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  // "帮助中心" and "上传任务" have no place in this edition; "关于我们" is the one entry.
  auto* about = new QPushButton(QStringLiteral("关于我们"), this);
  about->setObjectName(QStringLiteral("PopuMenuEntry"));
  about->setFlat(true);
  about->setFixedHeight(kEntryHeight);
  about->setCursor(Qt::PointingHandCursor);
  layout->addWidget(about);
  // Width 128 and one 24-pixel entry plus the 1-pixel margin above and below, 26 in all.
  setFixedSize(kWidth, kEntryHeight + 2);
  connect(about, &QPushButton::clicked, this, [this] {
    hide();
    Q_EMIT aboutClicked();
  });
  TimerCheckOnPopu.setInterval(100);
  connect(&TimerCheckOnPopu, &QTimer::timeout, this, &DropDownPanel::TimerCheckOnPopuTimer);
  hide();
}

void DropDownPanel::ShowAt(const QPoint& position) {
  move(position);
  show();
  raise();
  TimerCheckOnPopu.start();
}

void DropDownPanel::TimerCheckOnPopuTimer() {
  // When something else already hid the panel, such as the entry's click, the tick only stops the
  // timer.
  if (!isVisible()) {
    TimerCheckOnPopu.stop();
    return;
  }
  // The cursor's global position is mapped into the panel, so a single tick with it outside hides
  // the panel.
  if (!rect().contains(mapFromGlobal(QCursor::pos()))) {
    hide();
    TimerCheckOnPopu.stop();
  }
}

}  // namespace albumist::gui
