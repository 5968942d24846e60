/*
 * Lays out the status bar over the skin's foot pictures. The version link and a red notice sit at
 * the left, then a stretch, then the web-site, shop and two contact links at the right. Each link
 * is a text-only SkinButton whose address lives in its tooltip, or in versionUrl for the version.
 * Clicks become openUrl or contactClicked. A link with empty text is hidden; any other link is
 * sized to its text.
 */
#include "gui/app/statusbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "gui/app/skinbutton.h"
#include "gui/app/skinpictures.h"

namespace albumist::gui {

namespace {

constexpr int kHeight = 47;
const QColor kLinkColour(0x8A, 0x7B, 0x70);
const QColor kHotLinkColour(0xC4, 0x60, 0x3A);

SkinButton* Link(QWidget* parent, const char* name) {
  auto* link = new SkinButton(parent);
  link->setObjectName(QString::fromUtf8(name));
  link->SetText(QString(), kLinkColour, kHotLinkColour);
  return link;
}

void SetLinkText(SkinButton* link, const QString& text) {
  link->SetText(text, kLinkColour, kHotLinkColour);
  // Fixed to the hint, which is the text width plus 8, so the layout never widens a link.
  link->setFixedWidth(link->sizeHint().width());
  link->setVisible(!text.isEmpty());
}

}  // namespace

StatusBar::StatusBar(const TUIImageForm& skinPictures, QWidget* parent) : QWidget(parent), skin(skinPictures) {
  setObjectName(QStringLiteral("PanelBottom"));
  setFixedHeight(kHeight);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(16, 0, 56, 0);
  layout->setSpacing(16);
  version = Link(this, "LabelVersion");
  labelUrl = Link(this, "labelUrl");
  labeltaobao = Link(this, "labeltaobao");
  mainQQ = Link(this, "MainQQ");
  mainWW = Link(this, "MainWW");
  layout->addWidget(version);
  notice = new QLabel(this);
  notice->setObjectName(QStringLiteral("LabelNotice"));
  notice->setStyleSheet(QStringLiteral("color:#c0392b;"));
  notice->hide();
  layout->addWidget(notice);
  layout->addStretch(1);
  for (SkinButton* link : {labelUrl, labeltaobao, mainQQ, mainWW}) layout->addWidget(link);

  connect(version, &SkinButton::clicked, this, [this] {
    if (!versionUrl.isEmpty()) Q_EMIT openUrl(versionUrl);
  });
  for (SkinButton* link : {labelUrl, labeltaobao})
    connect(link, &SkinButton::clicked, this, [this, link] {
      // Opens only when both caption and address are set; the tooltip is where SetLinks keeps the
      // address.
      if (!link->Text().isEmpty() && !link->toolTip().isEmpty()) Q_EMIT openUrl(link->toolTip());
    });
  // The signal's flag is true for mainQQ and false for mainWW.
  connect(mainQQ, &SkinButton::clicked, this, [this] { Q_EMIT contactClicked(true); });
  connect(mainWW, &SkinButton::clicked, this, [this] { Q_EMIT contactClicked(false); });
  // Every link starts empty and so hidden, until the window fills it in.
  SetLinks({}, {}, {}, {});
  SetContacts({}, {});
}

void StatusBar::SetVersion(const QString& caption, const QString& url) {
  SetLinkText(version, caption);
  versionUrl = url;
  version->setToolTip(url);
}

void StatusBar::SetLinks(const QString& urlCaption, const QString& url, const QString& shopCaption,
                         const QString& shopUrl) {
  SetLinkText(labelUrl, urlCaption);
  labelUrl->setToolTip(url);
  SetLinkText(labeltaobao, shopCaption);
  labeltaobao->setToolTip(shopUrl);
}

void StatusBar::SetNotice(const QString& text) {
  notice->setText(text);
  notice->setVisible(!text.isEmpty());
}

// isVisible is also false while the bar itself is not shown, so Notice() is then empty too.
QString StatusBar::Notice() const { return notice->isVisible() ? notice->text() : QString(); }

void StatusBar::SetContacts(const QString& qq, const QString& ww) {
  // The caption is fixed. The given value only decides whether the link shows, and it becomes the
  // tooltip.
  SetLinkText(mainQQ, qq.isEmpty() ? QString() : QStringLiteral("QQ客服"));
  mainQQ->setToolTip(qq);
  SetLinkText(mainWW, ww.isEmpty() ? QString() : QStringLiteral("旺旺客服"));
  mainWW->setToolTip(ww);
}

void StatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The background is stretched over the whole bar.
  painter.drawPixmap(rect(), skin.footBackground);
  const QSize end = skin.footEnd.deviceIndependentSize().toSize();
  // footEnd stands 8 from the right edge, centred vertically: in the 47-high bar, a 20-high
  // picture goes at y = 13.
  painter.drawPixmap(width() - end.width() - 8, (height() - end.height()) / 2, skin.footEnd);
}

}  // namespace albumist::gui
