/*
 * Builds the borderless dialog as a vertical layout with the caption bar (icon, caption label and
 * a close button that rejects) above the panel for the dialog's own controls. The dialog watches
 * its own caption bar's mouse events to drag itself. It paints a one-pixel grey border because the
 * window has no frame.
 */
#include "gui/base/baseform.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace albumist::gui {

namespace {
constexpr int kCaptionHeight = 24;
constexpr int kFrameWidth = 2;
}  // namespace

TBaseForm::TBaseForm(QWidget* parent) : QDialog(parent) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Dialog);
  setObjectName(QStringLiteral("TBaseForm"));
  setAttribute(Qt::WA_StyledBackground, true);

  auto* outer = new QVBoxLayout(this);
  // There is no top margin, so the caption bar reaches the top edge; left, right and bottom keep 2
  // pixels for the drawn frame.
  outer->setContentsMargins(kFrameWidth, 0, kFrameWidth, kFrameWidth);
  outer->setSpacing(0);

  captionBar = new QWidget(this);
  captionBar->setObjectName(QStringLiteral("BaseFormCaptionBar"));
  captionBar->setAttribute(Qt::WA_StyledBackground, true);
  captionBar->setFixedHeight(kCaptionHeight);
  // The dialog itself filters the caption bar's events, and eventFilter acts on this widget only.
  captionBar->installEventFilter(this);
  auto* bar = new QHBoxLayout(captionBar);
  bar->setContentsMargins(4, 0, 0, 0);
  bar->setSpacing(6);
  auto* icon = new QLabel(captionBar);
  icon->setPixmap(QApplication::windowIcon().pixmap(16, 16));
  icon->setFixedSize(16, 16);
  captionLabel = new QLabel(captionBar);
  captionLabel->setObjectName(QStringLiteral("BaseFormCaption"));
  // Presses on the caption text fall through to the caption bar beneath it, so dragging also works
  // over the text.
  captionLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  ToolButtonClose = new QToolButton(captionBar);
  ToolButtonClose->setObjectName(QStringLiteral("BaseFormClose"));
  ToolButtonClose->setText(QStringLiteral("✕"));
  ToolButtonClose->setToolTip(QStringLiteral("关闭"));
  ToolButtonClose->setFixedSize(40, kCaptionHeight);
  ToolButtonClose->setAutoRaise(true);
  // The close button rejects, so exec() returns Rejected, the same result as the Escape key gives.
  connect(ToolButtonClose, &QToolButton::clicked, this, &QDialog::reject);
  bar->addWidget(icon);
  bar->addWidget(captionLabel, 1);
  bar->addWidget(ToolButtonClose);
  outer->addWidget(captionBar);

  panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  outer->addWidget(panel, 1);

  // A default caption; TMaterialsForm, for one, sets its own after construction.
  SetCaption(QStringLiteral("基窗体"));
}

void TBaseForm::SetCaption(const QString& caption) {
  captionLabel->setText(caption);
  setWindowTitle(caption);
}

bool TBaseForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == captionBar) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
          dragging = true;
          // The grab point's offset from the frame corner is kept so that each move leaves the
          // same point under the cursor.
          dragOffset = mouse->globalPosition().toPoint() - frameGeometry().topLeft();
          return true;
        }
        break;
      }
      case QEvent::MouseMove:
        if (dragging) {
          move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - dragOffset);
          return true;
        }
        break;
      // The release is not consumed; it still goes on to QDialog's handling.
      case QEvent::MouseButtonRelease: dragging = false; break;
      default: break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TBaseForm::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  // The frame around the dialog, drawn by us since the window has none.
  QPainter painter(this);
  painter.setPen(QPen(QColor(0x9C, 0x9C, 0x9C), 1));
  // The rectangle is shrunk by one pixel on the right and bottom so the one-pixel pen lands inside
  // the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace albumist::gui
