/*
 * Shows the locally saved works as fixed-size cards that are placed by hand in a scroll area, or
 * shows a centred notice when there are none. OpenQuery fills works from the store. ShowCards then
 * drops the old cards and makes one card per row, wiring each card's continue and delete signals
 * to that row's index. Every action that changes the list (the 全部 label, a successful import, a
 * delete) runs these two again, in that order. ArrangeCards works out the columns from the
 * viewport's width; it runs after each rebuild and on every resize of the page or the viewport.
 */
#include "gui/ui/localgoodsform.h"

#include <algorithm>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "foundation/log.h"
#include "foundation/messageports.h"
#include "gui/ui/importdialog.h"
#include "gui/ui/workcard.h"
#include "store/workfiles.h"
#include "store/workreopen.h"

namespace albumist::gui {
namespace {

// The notice's fixed size, used both to size it and to centre it in ArrangeCards.
constexpr int kNoticeWidth = 425;
constexpr int kNoticeHeight = 41;
// Space above the first row of cards; twice this is added to the panel's minimum height.
constexpr int kGridMargin = 4;

}  // namespace

TLocalGoodsForm::TLocalGoodsForm(PageHost& host, QWidget* parent) : QWidget(parent), host(host) {
  setObjectName(QStringLiteral("TLocalGoodsForm"));
  setAttribute(Qt::WA_StyledBackground, true);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(5, 5, 5, 5);
  auto* mainPanel = new QFrame(this);
  mainPanel->setObjectName(QStringLiteral("LocalGoodsMain"));
  mainPanel->setAttribute(Qt::WA_StyledBackground, true);
  outer->addWidget(mainPanel);
  auto* inner = new QVBoxLayout(mainPanel);
  inner->setContentsMargins(1, 1, 1, 1);
  inner->setSpacing(0);

  auto* PanelGoodType = new QFrame(mainPanel);
  PanelGoodType->setObjectName(QStringLiteral("PanelGoodType"));
  PanelGoodType->setAttribute(Qt::WA_StyledBackground, true);
  PanelGoodType->setFixedHeight(30);
  auto* bar = new QHBoxLayout(PanelGoodType);
  bar->setContentsMargins(10, 0, 10, 0);
  labelall = new QLabel(QStringLiteral("全部"), PanelGoodType);
  labelall->setObjectName(QStringLiteral("labelall"));
  labelall->setProperty("selected", true);
  labelall->setMinimumWidth(24);  // 24 in the shop's font; wider where a fallback font needs it
  labelall->setCursor(Qt::PointingHandCursor);
  // The label takes no clicks of its own, so its mouse release reaches LabelALLClick through
  // eventFilter.
  labelall->installEventFilter(this);
  Image2 = new QPushButton(QStringLiteral("导入作品"), PanelGoodType);
  Image2->setObjectName(QStringLiteral("ButtonImportWork"));
  Image2->setCursor(Qt::PointingHandCursor);
  bar->addWidget(labelall);
  bar->addStretch(1);
  bar->addWidget(Image2);
  inner->addWidget(PanelGoodType);

  // The body keeps its place under the top bar when the grid is hidden.
  auto* body = new QWidget(mainPanel);
  body->setObjectName(QStringLiteral("LocalGoodsBody"));
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  DBCtrlGrid1 = new QScrollArea(body);
  DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
  DBCtrlGrid1->setFrameShape(QFrame::NoFrame);
  // Like a control grid, the scroll bar is always there, so the columns never depend on it.
  DBCtrlGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  DBCtrlGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The card panel takes the viewport's width, and its height comes from the minimum height
  // ArrangeCards sets, so the scroll range follows the number of rows.
  DBCtrlGrid1->setWidgetResizable(true);
  gridPanel = new QWidget();
  gridPanel->setObjectName(QStringLiteral("LocalGoodsCards"));
  DBCtrlGrid1->setWidget(gridPanel);
  // Resizes of the viewport reach eventFilter, so the columns follow the grid's real width.
  DBCtrlGrid1->viewport()->installEventFilter(this);
  bodyLayout->addWidget(DBCtrlGrid1);
  inner->addWidget(body, 1);

  // The notice belongs to the main panel but to no layout, so ArrangeCards positions it by hand
  // over the body.
  PanelPrompt = new QFrame(mainPanel);
  PanelPrompt->setObjectName(QStringLiteral("PanelPrompt"));
  PanelPrompt->setFixedSize(kNoticeWidth, kNoticeHeight);
  auto* notice = new QHBoxLayout(PanelPrompt);
  notice->setContentsMargins(0, 0, 0, 0);
  notice->setSpacing(0);
  notice->addStretch(1);
  notice->addWidget(new QLabel(QStringLiteral("您还没有保存的作品哦，"), PanelPrompt));
  LabelToIndex = new QLabel(
      QStringLiteral("<a href=\"#\" style=\"color:#0C5EF7; text-decoration:underline;\">现在就去做一个吧&gt;&gt;</a>"),
      PanelPrompt);
  LabelToIndex->setObjectName(QStringLiteral("LabelToIndex"));
  notice->addWidget(LabelToIndex);
  notice->addStretch(1);
  PanelPrompt->hide();

  connect(Image2, &QPushButton::clicked, this, &TLocalGoodsForm::Image2Click);
  connect(LabelToIndex, &QLabel::linkActivated, this, &TLocalGoodsForm::LabelToIndexClick);

  OpenQuery();
  ShowCards();
}

TLocalGoodsForm::~TLocalGoodsForm() = default;

bool TLocalGoodsForm::NoticeShown() const { return !PanelPrompt->isHidden(); }

void TLocalGoodsForm::OpenQuery() {
  std::string errorMsg;
  // works is emptied before the query and again after a failed one, so a failure leaves an empty
  // list and ShowCards shows the notice.
  works.clear();
  WorksQuery query;
  query.filter = WorksQuery::Filter::Listed;  // every work
  if (!host.Session().data.ListWorks(query, works, errorMsg)) {
    works.clear();
    ShowWarning(host.Session().app.ports, errorMsg);
  }
}

void TLocalGoodsForm::ShowCards() {
  // A card may be the sender of the click that got here: it goes once the click is over.
  for (TWorkCard* card : cards) {
    card->hide();
    card->deleteLater();
  }
  cards.clear();
  // Each card captures its row index, which is valid only until the next ShowCards; the click
  // handlers still check it against works.
  for (size_t i = 0; i < works.size(); ++i) {
    auto* card = new TWorkCard(works[i], gridPanel);
    const int index = static_cast<int>(i);
    connect(card, &TWorkCard::ContinueClicked, this, [this, index] { ImageContinueClick(index); });
    connect(card, &TWorkCard::DeleteClicked, this, [this, index] { Image1Click(index); });
    cards.push_back(card);
    card->show();
  }
  // A computed column count is at least one and never zero, so ArrangeCards always places the new
  // cards.
  columns = 0;  // lay out afresh
  ArrangeCards();
  DBCtrlGrid1->setVisible(!works.empty());
  PanelPrompt->setVisible(works.empty());
}

void TLocalGoodsForm::ArrangeCards() {
  // A viewport three and a half cards wide gives 3 columns; one narrower than a single card still
  // gives 1.
  const int wanted = std::max(1, DBCtrlGrid1->viewport()->width() / kWorkCardWidth);
  // Cards move only when the column count changes; any other resize only re-centres the notice.
  if (wanted != columns) {
    columns = wanted;
    for (size_t i = 0; i < cards.size(); ++i) {
      const int index = static_cast<int>(i);
      // With 3 columns, card 5 goes to column 2 and row 1: x is twice the card width, y is 4 plus
      // one card height.
      cards[i]->move(index % columns * kWorkCardWidth, kGridMargin + index / columns * kWorkCardHeight);
    }
    // Rounds up: 7 cards in 3 columns need 3 rows.
    const int rows = (static_cast<int>(cards.size()) + columns - 1) / columns;
    gridPanel->setMinimumHeight(2 * kGridMargin + rows * kWorkCardHeight);
  }
  // The notice stands in the middle of the page.
  QWidget* panel = PanelPrompt->parentWidget();
  // Centred in the main panel; raise keeps the notice above the body.
  PanelPrompt->move((panel->width() - kNoticeWidth) / 2, (panel->height() - kNoticeHeight) / 2);
  PanelPrompt->raise();
}

void TLocalGoodsForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ArrangeCards();
}

bool TLocalGoodsForm::eventFilter(QObject* watched, QEvent* event) {
  // The grid's own width decides the columns, whenever the page's layout changes it.
  if (watched == DBCtrlGrid1->viewport() && event->type() == QEvent::Resize) ArrangeCards();
  if (watched == labelall && event->type() == QEvent::MouseButtonRelease) {
    LabelALLClick();
    // Returning true consumes the release once the list has been reloaded.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TLocalGoodsForm::LabelALLClick() {
  labelall->setProperty("selected", true);
  OpenQuery();
  ShowCards();
}

void TLocalGoodsForm::Image2Click() {
  // The dialog is parented to the top-level window, and a successful import reloads the list just
  // as the 全部 label does.
  if (RunWorkImportDialog(host.Session(), window())) LabelALLClick();
}

void TLocalGoodsForm::ImageContinueClick(int index) {
  if (index < 0 || static_cast<size_t>(index) >= works.size()) return;
  ClientSession& session = host.Session();
  std::unique_ptr<TWorkInfo> work;
  TWorkStep step = twsDesign;
  std::string errorMsg;
  // On success ReopenLocalWork fills both the work and the step the work goes back to.
  if (!ReopenLocalWork(session.info(), works[index], work, step, errorMsg)) {
    // Nothing to show the user: the work cannot be opened, it stays listed.
    WriteLog(session.app.log, "continue work " + works[index].WorkId + ": " + errorMsg);
    return;
  }
  session.currentWork.Replace(std::move(work));
  // The reopened work becomes the current work before the host is told which step comes next.
  host.SetNextWorkStep(step);
}

void TLocalGoodsForm::Image1Click(int index) {
  if (index < 0 || static_cast<size_t>(index) >= works.size()) return;
  ClientSession& session = host.Session();
  const LocalGoodRow row = works[index];
  if (!AskYesNo(session.app.ports, "确定删除作品[" + row.saveName + "]吗?")) return;
  std::string errorMsg;
  // A failed delete is reported, but the list is reloaded either way, so the cards show what the
  // store now holds.
  if (!DeleteLocalWork(session.info(), session.data, row.WorkId, errorMsg)) ShowWarning(session.app.ports, errorMsg);
  OpenQuery();
  ShowCards();
}

// The notice's link sends the host to the index step.
void TLocalGoodsForm::LabelToIndexClick() { host.SetNextWorkStep(twsIndex); }

}  // namespace albumist::gui
