/*
 * Paints a skin button and tracks its hover, latch and press. paintEvent draws the hot picture and
 * colour while the button is hot or latched, and falls back to the normal picture when no hot one
 * is set. Mouse enter and leave set the hover state. A left press arms the button, and clicked
 * fires only when the release that follows lands inside it.
 */
#include "gui/app/skinbutton.h"

#include <QMouseEvent>
#include <QPainter>

namespace albumist::gui {

SkinButton::SkinButton(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_Hover, true);
  setCursor(Qt::PointingHandCursor);
}

void SkinButton::SetPictures(const QPixmap& normal, const QPixmap& hotOne, QPoint at, bool centre) {
  normalPicture = normal;
  hotPicture = hotOne;
  offset = at;
  centred = centre;
  updateGeometry();
  update();
}

void SkinButton::SetText(const QString& caption, const QColor& normal, const QColor& hotOne) {
  text = caption;
  normalColour = normal;
  hotColour = hotOne;
  update();
}

QSize SkinButton::sizeHint() const {
  // The picture's size plus its offset: a 28 x 18 picture at (2, 3) asks for 30 x 21. Without a
  // picture, the text width plus 8, by 24.
  if (!normalPicture.isNull()) return normalPicture.deviceIndependentSize().toSize() + QSize(offset.x(), offset.y());
  return {fontMetrics().horizontalAdvance(text) + 8, 24};
}

void SkinButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool lit = hot || latched;
  const QPixmap& picture = lit && !hotPicture.isNull() ? hotPicture : normalPicture;
  if (!picture.isNull()) {
    const int width = picture.deviceIndependentSize().toSize().width();
    painter.drawPixmap(centred ? QPoint((this->width() - width) / 2, 0) : offset, picture);
  }
  if (!text.isEmpty()) {
    painter.setPen(lit ? hotColour : normalColour);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text);
  }
}

void SkinButton::SetLatched(bool on) {
  latched = on;
  update();
}

void SkinButton::enterEvent(QEnterEvent*) {
  hot = true;
  update();
}

void SkinButton::leaveEvent(QEvent*) {
  hot = false;
  update();
}

void SkinButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed = true;
}

void SkinButton::mouseReleaseEvent(QMouseEvent* event) {
  // pressed is cleared on every release, so a release without its own left press never clicks.
  const bool wasPressed = pressed;
  pressed = false;
  if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT clicked();
}

}  // namespace albumist::gui
