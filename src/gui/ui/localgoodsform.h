#pragma once
// The my-works page: the works kept on this computer as cards, newest first; continue, delete,
// import. With no works it invites the user to the catalogue.
#include <QWidget>
#include <vector>

#include "gui/base/pagehost.h"
#include "store/maindata.h"

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

namespace albumist::gui {

class TWorkCard;

class TLocalGoodsForm : public QWidget {
  Q_OBJECT
 public:
  TLocalGoodsForm(PageHost& host, QWidget* parent = nullptr);
  ~TLocalGoodsForm() override;

  // The works as listed, in card order.
  const std::vector<LocalGoodRow>& Works() const { return works; }
  TWorkCard* Card(size_t index) const { return index < cards.size() ? cards[index] : nullptr; }
  int ColumnCount() const { return columns; }
  bool NoticeShown() const;

  QLabel* labelall = nullptr;
  QPushButton* Image2 = nullptr;  // import
  QScrollArea* DBCtrlGrid1 = nullptr;  // the scroll area holding the work cards
  QFrame* PanelPrompt = nullptr;
  QLabel* LabelToIndex = nullptr;

 public Q_SLOTS:
  // Every work again ("全部").
  void LabelALLClick();
  void Image2Click();
  // The card's work reopened in its designer; a work that cannot be read is left alone.
  void ImageContinueClick(int index);
  void Image1Click(int index);
  void LabelToIndexClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OpenQuery();
  void ShowCards();
  void ArrangeCards();

  PageHost& host;
  std::vector<LocalGoodRow> works;
  std::vector<TWorkCard*> cards;
  QWidget* gridPanel = nullptr;
  int columns = 1;
};

}  // namespace albumist::gui
