#pragma once
// A button drawn from skin pictures: the normal picture, or the hot one while the mouse is
// over it; optionally a text on top in a normal and a hot colour. Clicked on release inside.
#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace albumist::gui {

class SkinButton : public QWidget {
  Q_OBJECT
 public:
  explicit SkinButton(QWidget* parent = nullptr);

  // Pictures drawn at `offset` (or horizontally centred at the top when `centred`).
  void SetPictures(const QPixmap& normal, const QPixmap& hot, QPoint offset = {}, bool centred = false);
  // A text centred on one line, drawn on a transparent background.
  void SetText(const QString& text, const QColor& normal, const QColor& hot);
  const QString& Text() const { return text; }
  bool Hot() const { return hot; }
  // A latched button stays drawn hot (the selected tab).
  void SetLatched(bool on);
  bool Latched() const { return latched; }
  QSize sizeHint() const override;

 Q_SIGNALS:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPixmap normalPicture, hotPicture;
  QPoint offset;
  bool centred = false;
  QString text;
  QColor normalColour, hotColour;
  bool hot = false;
  bool latched = false;
  bool pressed = false;
};

}  // namespace albumist::gui
