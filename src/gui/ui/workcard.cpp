/*
 * Builds a fixed-size card for one local work row, placing every child by absolute geometry: a
 * thumbnail decoded from the row's picture bytes, a delete tool button against the thumbnail's
 * lower right corner, the elided name, the date and a continue button. The two buttons' clicks are
 * re-emitted as the card's own ContinueClicked and DeleteClicked signals. An event filter on the
 * thumbnail turns a double click into ContinueClicked as well.
 */
#include "gui/ui/workcard.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

namespace albumist::gui {
namespace {

constexpr int kThumbSide = 100;

// Returns a null pixmap when the bytes are empty or fail to decode, so the label stays blank.
// Otherwise the image is scaled to fit 100 × 100 with its aspect kept, so 400 × 200 becomes 100 ×
// 50.
QPixmap ThumbnailOf(const std::string& pic) {
  QImage image;
  if (pic.empty() || !image.loadFromData(reinterpret_cast<const uchar*>(pic.data()), static_cast<int>(pic.size())))
    return {};
  return QPixmap::fromImage(image.scaled(kThumbSide, kThumbSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

TWorkCard::TWorkCard(const LocalGoodRow& row, QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("WorkCard"));
  setAttribute(Qt::WA_StyledBackground, true);
  setFixedSize(kWorkCardWidth, kWorkCardHeight);

  DBImage1 = new QLabel(this);
  DBImage1->setObjectName(QStringLiteral("WorkCardThumb"));
  DBImage1->setAlignment(Qt::AlignCenter);
  // Centred horizontally: (193 − 100) / 2 = 46, so the thumbnail covers x 46–145 and y 6–105.
  DBImage1->setGeometry((kWorkCardWidth - kThumbSide) / 2, 6, kThumbSide, kThumbSide);
  DBImage1->setPixmap(ThumbnailOf(row.pic));
  DBImage1->installEventFilter(this);

  Image1 = new QToolButton(this);
  Image1->setObjectName(QStringLiteral("WorkCardDelete"));
  Image1->setText(QStringLiteral("×"));
  Image1->setToolTip(QStringLiteral("删除"));
  Image1->setCursor(Qt::PointingHandCursor);
  Image1->setAutoRaise(true);
  // QRect::right() and bottom() are inclusive (145 and 105), so the 13 × 14 button lands at x 147,
  // y 92, and its last row lines up with the thumbnail's last row.
  Image1->setGeometry(DBImage1->geometry().right() + 2, DBImage1->geometry().bottom() - 14 + 1, 13, 14);

  DBText1 = new QLabel(this);
  DBText1->setObjectName(QStringLiteral("WorkCardName"));
  DBText1->setAlignment(Qt::AlignCenter);
  DBText1->setGeometry((kWorkCardWidth - 178) / 2, 108, 178, 18);
  const QString name = QString::fromStdString(row.saveName);
  // Elided to the label's 178 px width; the tooltip keeps the full name.
  DBText1->setText(DBText1->fontMetrics().elidedText(name, Qt::ElideRight, 178));
  DBText1->setToolTip(name);

  DBText2 = new QLabel(this);
  DBText2->setObjectName(QStringLiteral("WorkCardTime"));
  DBText2->setAlignment(Qt::AlignCenter);
  DBText2->setGeometry(0, 126, kWorkCardWidth, 16);
  // Stored as "YYYY-MM-DD HH:MM:SS"; the card shows the date.
  DBText2->setText(QStringLiteral("时间：") + QString::fromStdString(row.lastEditTime.substr(0, 10)));

  ImageContinue = new QPushButton(QStringLiteral("继续编辑"), this);
  ImageContinue->setObjectName(QStringLiteral("WorkCardContinue"));
  ImageContinue->setCursor(Qt::PointingHandCursor);
  ImageContinue->setGeometry((kWorkCardWidth - 81) / 2, 144, 81, 31);

  connect(ImageContinue, &QPushButton::clicked, this, &TWorkCard::ContinueClicked);
  connect(Image1, &QToolButton::clicked, this, &TWorkCard::DeleteClicked);
}

bool TWorkCard::eventFilter(QObject* watched, QEvent* event) {
  // A double click on the thumbnail continues the work too.
  if (watched == DBImage1 && event->type() == QEvent::MouseButtonDblClick) {
    Q_EMIT ContinueClicked();
    // Returning true consumes the double click, so the label itself never receives it.
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace albumist::gui
