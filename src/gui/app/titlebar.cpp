/*
 * Builds the 24-high title bar from a row of bars. In order: the caption, a stretching filler, the
 * back-to-index button, the welcome text, a hidden login place, the menu, minimise and maximise
 * buttons, the close button and a 10-wide right filler. The buttons are SkinButtons placed by hand
 * inside their bars, and they forward their clicks as the title bar's own signals. All bars are
 * transparent over one background picture, and DragBars tells the window which of them move it.
 */
#include "gui/app/titlebar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "gui/app/skinbutton.h"
#include "gui/app/skinpictures.h"

namespace albumist::gui {

namespace {

constexpr int kHeight = 24;
const QColor kTextColour(0x01, 0x67, 0xA5);
const QColor kHotTextColour(0x04, 0xA2, 0xCD);

// The caption bar: the application icon 16 x 16 at (4, 3), the caption from x = 26 on one line.
class CaptionBar : public QWidget {
 public:
  CaptionBar(const QString& caption, QWidget* parent) : QWidget(parent), caption(caption) {}
  void SetCaption(const QString& text) {
    caption = text;
    setToolTip(text);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The icon is read from the application at each paint, so a changed application icon shows at
    // the next repaint.
    painter.drawPixmap(4, 3, QApplication::windowIcon().pixmap(16, 16));
    // A 161-wide bar leaves 135 for the text, which is cut with an ellipsis when longer.
    const QRect textRect(26, 0, width() - 26, height());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(caption, Qt::ElideRight, textRect.width()));
  }

 private:
  QString caption;
};

QWidget* Bar(QWidget* parent, const char* name, int width) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(QString::fromUtf8(name));
  if (width > 0) bar->setFixedWidth(width);
  return bar;
}

SkinButton* PictureButton(QWidget* parent, const char* name, const QPixmap& normal, const QPixmap& hot, int x,
                          const QString& tip) {
  auto* button = new SkinButton(parent);
  button->setObjectName(QString::fromUtf8(name));
  button->SetPictures(normal, hot);
  // Each button is 28 by 18 and stands (24 - 18) / 2 = 3 from the top. At x = 1, 29 and 57, the
  // menu, minimise and maximise buttons sit side by side in the 86-wide bar.
  button->setGeometry(x, (kHeight - 18) / 2, 28, 18);
  button->setToolTip(tip);
  return button;
}

}  // namespace

TitleBar::TitleBar(const TUIImageForm& skinPictures, QWidget* parent) : QWidget(parent), skin(skinPictures) {
  setObjectName(QStringLiteral("PanelMenu"));
  setFixedHeight(kHeight);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  captionBar = new CaptionBar(QString(), this);
  captionBar->setObjectName(QStringLiteral("ToolBarCaption"));
  captionBar->setFixedWidth(161);
  filler = Bar(this, "ToolBarMenuLeft", 0);

  backBar = Bar(this, "ToolBarBack", 60);
  backButton = new SkinButton(backBar);
  backButton->setObjectName(QStringLiteral("ToolButtonBack"));
  // With no normal picture, the back button shows only its text until hot; then the index
  // background is drawn centred behind the text.
  backButton->SetPictures(QPixmap(), skin.ImageBackIndex, {}, true);
  backButton->SetText(QStringLiteral("返回首页"), kTextColour, kHotTextColour);
  backButton->setGeometry(2, 0, 56, kHeight);
  connect(backButton, &SkinButton::clicked, this, &TitleBar::backClicked);

  welcomeBar = Bar(this, "ToolBarWebCome", 100);
  welcomeLabel = new QLabel(welcomeBar);
  welcomeLabel->setObjectName(QStringLiteral("WelcomeLabel"));
  welcomeLabel->setAlignment(Qt::AlignCenter);
  // Presses pass through to welcomeBar, so it can serve as a drag bar.
  welcomeLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* welcomeLayout = new QHBoxLayout(welcomeBar);
  welcomeLayout->setContentsMargins(0, 0, 0, 0);
  welcomeLayout->addWidget(welcomeLabel);

  // Nobody logs in from the title bar in this edition; the bar is kept for its place.
  loginBar = Bar(this, "ToolBarLogin", 60);
  loginBar->hide();

  auto* sysBar = Bar(this, "ToolBarSysControl", 86);
  auto* dropDown = PictureButton(sysBar, "ToolButtonDropDown", skin.ImageSysList[0], skin.ImageSysList[3], 1,
                                 QStringLiteral("菜单"));
  auto* minimise = PictureButton(sysBar, "ToolButtonMin", skin.ImageSysList[1], skin.ImageSysList[4], 29,
                                 QStringLiteral("最小化"));
  maximiseButton = PictureButton(sysBar, "ToolButtonMax", skin.ImageSysList[2], skin.ImageSysList[5], 57,
                                 QStringLiteral("最大化"));
  connect(dropDown, &SkinButton::clicked, this, &TitleBar::dropDownClicked);
  connect(minimise, &SkinButton::clicked, this, &TitleBar::minimiseClicked);
  connect(maximiseButton, &SkinButton::clicked, this, &TitleBar::maximiseClicked);

  auto* closeBar = Bar(this, "ToolBarClose", 28);
  auto* close = PictureButton(closeBar, "ToolButtonClose", skin.ImageCloseList[0], skin.ImageCloseList[1], 0,
                              QStringLiteral("关闭"));
  connect(close, &SkinButton::clicked, this, &TitleBar::closeClicked);
  rightFiller = Bar(this, "ToolBarRight", 10);

  for (QWidget* bar : {captionBar, filler, backBar, welcomeBar, loginBar, sysBar, closeBar, rightFiller})
    layout->addWidget(bar, bar == filler ? 1 : 0);
  // Starts logged out and without the back button, so the welcome bar and the back bar are hidden.
  SetWelcome(false, QString());
  SetBackVisible(false);
}

void TitleBar::SetCaption(const QString& text) {
  // captionBar is always the CaptionBar made in the constructor, so the cast holds.
  static_cast<CaptionBar*>(captionBar)->SetCaption(text);
}

void TitleBar::SetWelcome(bool loggedIn, const QString& nickName) {
  welcomeBar->setVisible(loggedIn);
  if (!loggedIn) return;
  welcomeLabel->setText(QStringLiteral("%1, 欢迎您").arg(nickName));
  // The bar fits the greeting: the text width plus 12.
  welcomeBar->setFixedWidth(welcomeLabel->fontMetrics().horizontalAdvance(welcomeLabel->text()) + 12);
}

void TitleBar::SetBackVisible(bool visible) { backBar->setVisible(visible); }

void TitleBar::SetMaximised(bool on) {
  // When maximised, the button uses the restore pair 6 and 7; otherwise the maximise pair 2 and 5.
  maximiseButton->SetPictures(skin.ImageSysList[on ? 6 : 2], skin.ImageSysList[on ? 7 : 5]);
  maximiseButton->setToolTip(on ? QStringLiteral("还原") : QStringLiteral("最大化"));
}

QList<QWidget*> TitleBar::DragBars(bool doubleClickToggles) const {
  // The welcome bar drags only when a double click does not toggle maximise, so a double click on
  // the greeting never resizes the window.
  if (doubleClickToggles) return {captionBar, filler, loginBar, backBar, rightFiller};
  return {captionBar, filler, loginBar, backBar, welcomeBar, rightFiller};
}

void TitleBar::paintEvent(QPaintEvent*) {
  // One background for every bar of the title bar: they are transparent above it.
  QPainter painter(this);
  painter.drawPixmap(rect(), skin.ImageTop1);
}

}  // namespace albumist::gui
