/*
 * A bottom bar for the design step: a work-name label with a rename link at the left, a row of
 * picture buttons whose visible members are laid out once from x = 358 for a 998-wide bar, and two
 * contact text buttons packed against the right end picture. LayoutEditorButtons fixes the order
 * and reference positions in placed; PlaceButtons, run on each resize and contact change, shifts
 * that row by the bar's width minus 998 and packs the contacts again. Clicks leave the bar only as
 * signals.
 */
#include "gui/app/editorbar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "gui/app/skinbutton.h"
#include "gui/app/skinpictures.h"

namespace albumist::gui {

namespace {
constexpr int kHeight = 47;
constexpr int kFirstButtonX = 358;
// The bar's width in a window of the minimum size: the pictures stand at their laid-out places
// there and move with the right edge when the window grows.
constexpr int kReferenceWidth = 998;
constexpr int kGap = 5;

SkinButton* Picture(QWidget* parent, const char* name, const QPixmap& normal, const QPixmap& hot, const QString& tip) {
  auto* button = new SkinButton(parent);
  button->setObjectName(QString::fromUtf8(name));
  button->SetPictures(normal, hot);
  button->setToolTip(tip);
  // Each picture button takes its normal pixmap's size in device-independent pixels, so scaled
  // pictures line up by their logical size.
  button->resize(normal.deviceIndependentSize().toSize());
  return button;
}

SkinButton* Contact(QWidget* parent, const char* name, const QString& text) {
  auto* button = new SkinButton(parent);
  button->setObjectName(QString::fromUtf8(name));
  button->SetText(text, QColor(0x8A, 0x7B, 0x70), QColor(0xC4, 0x60, 0x3A));
  button->resize(button->sizeHint().width(), 24);
  // Contacts start hidden and SetContacts shows only those with a non-empty text; their width
  // follows the text's size hint and their height is 24.
  button->hide();
  return button;
}

}  // namespace

EditorBar::EditorBar(const TUIImageForm& skinPictures, bool showAllPreviewButton, QWidget* parent)
    : QWidget(parent), skin(skinPictures) {
  setObjectName(QStringLiteral("PanelEditorBottom"));
  setFixedHeight(kHeight);

  productName = new QLabel(this);
  productName->setObjectName(QStringLiteral("LabelProductName"));
  editLink = new QLabel(QStringLiteral("修改"), this);
  editLink->setObjectName(QStringLiteral("LabelEdit"));
  editLink->setCursor(Qt::PointingHandCursor);
  editLink->setToolTip(QStringLiteral("修改作品名称"));
  editLink->installEventFilter(this);

  save = Picture(this, "ImageSave", skin.editorBack, skin.editorBack, QStringLiteral("保存"));
  back = Picture(this, "ImageBack", skin.ImageDesignList[0], skin.ImageDesignList[1], QStringLiteral("返回首页"));
  preview = Picture(this, "ImagePreview", skin.editorPreview, skin.editorPreview, QStringLiteral("预览"));
  saveAllPreviews = Picture(this, "ImgSaveAllPreivew", skin.editorSaveAllPreviews, skin.editorSaveAllPreviews,
                            QStringLiteral("保存全部预览"));
  exportButton = Picture(this, "ImageExport", skin.editorExport, skin.editorExport, QStringLiteral("导出"));
  addToCart = Picture(this, "ImageAddToCart", skin.ImageDesign2List[0], skin.ImageDesign2List[1],
                      QStringLiteral("加入购物车"));
  // Saving goes through the designer and the cart through the shop's site in this edition.
  save->hide();
  addToCart->hide();
  saveAllPreviews->setVisible(showAllPreviewButton);
  connect(back, &SkinButton::clicked, this, &EditorBar::backClicked);
  connect(preview, &SkinButton::clicked, this, &EditorBar::previewClicked);
  connect(saveAllPreviews, &SkinButton::clicked, this, &EditorBar::saveAllPreviewsClicked);
  connect(exportButton, &SkinButton::clicked, this, &EditorBar::exportClicked);

  qqButton = Contact(this, "DesignQQ", QStringLiteral("QQ客服"));
  wwButton = Contact(this, "DesignWW", QStringLiteral("旺旺客服"));
  connect(qqButton, &SkinButton::clicked, this, [this] { Q_EMIT contactClicked(true); });
  connect(wwButton, &SkinButton::clicked, this, [this] { Q_EMIT contactClicked(false); });

  // Positions are fixed here once: a button shown or hidden later keeps the row as it was laid
  // out.
  LayoutEditorButtons();
  SetProductCaption(QString());
}

void EditorBar::LayoutEditorButtons() {
  placed.clear();
  int x = kFirstButtonX;
  for (SkinButton* button : {save, back, preview, saveAllPreviews, exportButton, addToCart}) {
    // isHidden tests an explicit hide, not visibility on screen, so it works while the bar itself
    // is not yet shown.
    if (button->isHidden()) continue;
    placed.emplace_back(button, x);
    x += button->width() + kGap;
  }
  PlaceButtons();
}

void EditorBar::PlaceButtons() {
  // A bar 1100 wide gives shift 102, so the first visible picture sits at 460; each next one
  // starts 5 pixels after the previous one's width.
  const int shift = width() - kReferenceWidth;
  for (const auto& [button, x] : placed) button->move(x + shift, (kHeight - button->height()) / 2);
  // Contacts are packed leftward from 6 pixels before the end picture: wwButton outermost, then
  // qqButton 8 pixels to its left, each skipped while hidden.
  int right = width() - skin.footEnd.deviceIndependentSize().toSize().width() - 6;
  for (SkinButton* contact : {wwButton, qqButton}) {
    if (contact->isHidden()) continue;
    right -= contact->width();
    contact->move(right, (kHeight - contact->height()) / 2);
    right -= 8;
  }
}

void EditorBar::SetProductCaption(const QString& saveName) {
  productName->setText(saveName);
  productName->adjustSize();
  // The label is sized to its text first, so the link's place follows the label's new width.
  productName->move(16, (kHeight - productName->height()) / 2);
  editLink->adjustSize();
  editLink->move(productName->x() + productName->width() + 10, (kHeight - editLink->height()) / 2);
}

void EditorBar::SetContacts(const QString& qq, const QString& ww) {
  qqButton->setVisible(!qq.isEmpty());
  qqButton->setToolTip(qq);
  wwButton->setVisible(!ww.isEmpty());
  wwButton->setToolTip(ww);
  PlaceButtons();
}

void EditorBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The background is stretched over the whole bar; the end picture is drawn at its own size
  // against the right edge, centred vertically.
  painter.drawPixmap(rect(), skin.footBackground);
  const QSize end = skin.footEnd.deviceIndependentSize().toSize();
  painter.drawPixmap(width() - end.width(), (height() - end.height()) / 2, skin.footEnd);
}

void EditorBar::resizeEvent(QResizeEvent*) { PlaceButtons(); }

bool EditorBar::eventFilter(QObject* watched, QEvent* event) {
  // Only a left-button release on the link counts; it emits renameClicked and the event is
  // consumed.
  if (watched == editLink && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    Q_EMIT renameClicked();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace albumist::gui
