/*
 * Builds one product card: a fixed-size picture on the left, and on the right the product's text
 * lines and two buttons, each styled through its object name. Either button, or a left press on
 * the card, emits Picked first, so the owner can select the card before it handles DetailClicked
 * or DesignClicked. Selection is a dynamic property read by the style sheet, and SetSelected
 * re-polishes the card so the change shows.
 */
#include "gui/ui/productcard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace albumist::gui {
namespace {

constexpr int kPictureSize = 138;

QLabel* AddLine(QVBoxLayout* layout, const QString& text, const char* objectName, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(objectName));
  // The card's text lines can be neither selected nor edited.
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  layout->addWidget(label);
  return label;
}

QPushButton* MakeButton(const QString& text, const QString& picture, const char* objectName, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setCursor(Qt::PointingHandCursor);
  // When the skin path is empty or the picture fails to load, the button keeps its text and its
  // normal look.
  if (QPixmap pixmap; !picture.isEmpty() && pixmap.load(picture)) {
    // The shop's own button picture stands for the whole button.
    button->setText(QString());
    button->setIcon(pixmap);
    button->setIconSize(pixmap.size());
    // The button takes exactly the picture's size, so the picture stands for the whole button.
    button->setFixedSize(pixmap.size());
    button->setFlat(true);
  }
  return button;
}

}  // namespace

ProductCard::ProductCard(const ProductRow& row, const QString& pageCaption, const CardSkin& skin, QWidget* parent)
    : QFrame(parent), prodId(row.prod_id), strParm(QString::fromStdString(row.strParm)) {
  setObjectName(QStringLiteral("ProductCard"));
  setAttribute(Qt::WA_StyledBackground, true);
  setAttribute(Qt::WA_Hover, true);
  setProperty("selected", false);
  setCursor(Qt::PointingHandCursor);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(14);

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("CardPicture"));
  picture->setFixedSize(kPictureSize, kPictureSize);
  picture->setAlignment(Qt::AlignCenter);
  QPixmap pixmap;
  // A missing or undecodable picture leaves the square empty; a decoded one is stretched to 138 by
  // 138, ignoring its aspect ratio.
  if (row.pic && pixmap.loadFromData(reinterpret_cast<const uchar*>(row.pic->data()), uint(row.pic->size())))
    picture->setPixmap(pixmap.scaled(kPictureSize, kPictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  layout->addWidget(picture, 0, Qt::AlignTop);

  auto* info = new QVBoxLayout();
  info->setSpacing(4);
  QLabel* name = AddLine(info, QString::fromStdString(row.prodinfo_name), "CardName", this);
  QFont bold = name->font();
  bold.setBold(true);
  name->setFont(bold);
  name->setWordWrap(true);
  // The caption passed in goes in front of the page count, so the label reads like the page
  // caption followed by 24.
  AddLine(info, pageCaption + QString::number(row.prodinfo_pagenum), "CardPages", this);
  AddLine(info, QString::fromUtf8("入册照片数：") + QString::number(row.prodinfo_minphotos), "CardPhotos", this);
  AddLine(info, QString::fromUtf8("规格：") + QString::fromStdString(row.PicSizeName), "CardSize", this);
  // Present but not shown in this edition.
  QLabel* price = AddLine(info, QString::number(row.prod_price, 'f', 2) + QStringLiteral(" RMB"), "CardPrice", this);
  price->hide();
  QLabel* kind = AddLine(info, QString::fromStdString(row.pt_typename), "CardType", this);
  kind->hide();
  info->addStretch(1);
  auto* separator = new QFrame(this);
  separator->setObjectName(QStringLiteral("CardSeparator"));
  separator->setFrameShape(QFrame::HLine);
  separator->setFixedHeight(1);
  info->addWidget(separator);
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(8);
  detail = MakeButton(QString::fromUtf8("查看详情"), skin.detailPicture, "CardDetailButton", this);
  design = MakeButton(QString::fromUtf8("开始设计"), skin.designPicture, "ImgBuy", this);
  buttons->addWidget(detail);
  buttons->addStretch(1);
  buttons->addWidget(design);
  info->addLayout(buttons);
  layout->addLayout(info, 1);

  connect(detail, &QPushButton::clicked, this, [this] {
    // Picked is emitted before DetailClicked, so the card is already the current one when the
    // detail handler runs.
    Q_EMIT Picked();
    Q_EMIT DetailClicked();
  });
  connect(design, &QPushButton::clicked, this, [this] {
    Q_EMIT Picked();
    Q_EMIT DesignClicked();
  });
}

void ProductCard::SetSelected(bool on) {
  setProperty("selected", on);
  // A changed dynamic property does not restyle the widget on its own; unpolish followed by polish
  // makes the style sheet apply the selected rule again.
  style()->unpolish(this);
  style()->polish(this);
}

void ProductCard::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Q_EMIT Picked();
  // The base handler still runs after Picked.
  QFrame::mousePressEvent(event);
}

}  // namespace albumist::gui
