/*
 * Builds the 76-high tab bar as a row of plain bar widgets: a 36-wide filler, one bar per tab
 * holding its picture button, a stretching rest and the 264-wide logo panel. Every bar is
 * collected in order in bars, for the window to drag by. tabs maps each tag to its button, so
 * SetSelectedTab can latch exactly one. The background is the skin's tab-bar picture stretched
 * over the whole widget.
 */
#include "gui/app/tabbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "gui/app/skinbutton.h"
#include "gui/app/skinpictures.h"

namespace albumist::gui {

namespace {
constexpr int kHeight = 76;
constexpr int kPictureTop = 19;  // tab pictures stand this far below the top of their bar
}  // namespace

TabBar::TabBar(const TUIImageForm& skinPictures, QWidget* parent) : QWidget(parent), skin(skinPictures) {
  setObjectName(QStringLiteral("PanelTTop"));
  setFixedHeight(kHeight);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* first = new QWidget(this);
  first->setObjectName(QStringLiteral("ToolBar1"));
  first->setFixedWidth(36);
  layout->addWidget(first);
  bars << first;

  struct TabInfo {
    const char* bar;
    const char* button;
    int tag;
    int width;  // 0: the rest
    const PicturePair& pictures;
    const char* tip;
    bool visible;
  };
  const TabInfo tabInfos[] = {
      {"ToolBarIndex", "ToolButtonIndex", kTabIndex, 110, skin.ImageIndexList, "首页", true},
      {"ToolBarLocalGoods", "ToolButtonLocalGoods", kTabLocalGoods, 130, skin.ImageLocalGoodsList, "我的作品", true},
      // The shop's cart, orders and account live on its web site in this edition.
      {"ToolBarMyCart", "ToolButtonMyCart", kTabMyCart, 120, skin.ImageMyCartList, "购物车", false},
      {"ToolBarMyOrder", "ToolButtonMyOrder", kTabMyOrder, 130, skin.ImageOrderList, "我的订单", false},
      {"ToolBarMyAccount", "ToolButtonMyAccount", kTabMyAccount, 0, skin.ImageMyAccountList, "我的账户", false},
  };
  for (const TabInfo& info : tabInfos) {
    auto* bar = new QWidget(this);
    bar->setObjectName(QString::fromUtf8(info.bar));
    // A zero width leaves the bar free to size; here that is the hidden account tab.
    if (info.width > 0) bar->setFixedWidth(info.width);
    auto* button = new SkinButton(bar);
    button->setObjectName(QString::fromUtf8(info.button));
    button->SetPictures(info.pictures[0], info.pictures[1]);
    button->setToolTip(QString::fromUtf8(info.tip));
    const QSize size = info.pictures[0].deviceIndependentSize().toSize();
    // No layout manages the button, so it sits at a fixed place 19 down, sized to its normal
    // picture.
    button->setGeometry(0, kPictureTop, size.width(), size.height());
    // The tag is captured by value, because info does not outlive the loop.
    connect(button, &SkinButton::clicked, this, [this, tag = info.tag] { Q_EMIT tabClicked(tag); });
    tabs[info.tag] = button;
    layout->addWidget(bar);
    // Hidden bars still join bars and tabs, so Tab() finds their buttons.
    bar->setVisible(info.visible);
    bars << bar;
  }
  auto* rest = new QWidget(this);
  rest->setObjectName(QStringLiteral("ToolBarTabRest"));
  layout->addWidget(rest, 1);
  bars << rest;

  logoPanel = new QLabel(this);
  logoPanel->setObjectName(QStringLiteral("PanelLogo"));
  logoPanel->setFixedWidth(264);
  logoPanel->setPixmap(skin.imageLogo);
  logoPanel->setScaledContents(true);
  layout->addWidget(logoPanel);
  bars << logoPanel;
}

void TabBar::SetSelectedTab(int tag) {
  // A tag without a button latches none. kTabMyCart latches its button even though its bar is
  // hidden.
  for (auto& [t, button] : tabs) button->SetLatched(t == tag);
}

SkinButton* TabBar::Tab(int tag) const {
  const auto it = tabs.find(tag);
  return it == tabs.end() ? nullptr : it->second;
}

QList<QWidget*> TabBar::DragBars() const { return bars; }

void TabBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(rect(), skin.ImageTopHead);
}

}  // namespace albumist::gui
