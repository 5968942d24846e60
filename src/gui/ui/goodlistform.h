#pragma once
// The catalogue page: the shop's category pane on the left, filter rows and product cards on
// the right, and the start of every design.
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "foundation/backgroundworker.h"
#include "store/productdataset.h"

#include "gui/base/cataloguewatcher.h"
#include "gui/base/pagehost.h"
#include "gui/base/dialogservicecall.h"
#include "gui/ui/filterrow.h"
#include "gui/ui/productcard.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QGridLayout;
class QStackedWidget;
class QToolButton;

namespace albumist::gui {

class WebPane;

// Cards per line and lines per view of the product grid: one column per 378 pixels of width
// (at least one), three lines when the grid is higher than 520 pixels, else two.
struct GridShape {
  int columns = 1;
  int rows = 2;
};
GridShape GridShapeFor(QSize gridSize);

class TGoodListForm : public QWidget, public CatalogueWatcher {
  Q_OBJECT
 public:
  TGoodListForm(PageHost& host, QWidget* parent = nullptr);
  ~TGoodListForm() override;

  // A category picked in the left pane: its products, or photo printing for "photo".
  void GoToUrl(const QString& Url);
  // The catalogue in memory was replaced: the category on show is built again from it.
  void CatalogueArrived() override;
  // Starts a design with a product's parameter text ("t=..,gp=..,p=..").
  void DoDiy(const QString& Param);
  // Back from the product pane to the catalogue.
  void ShowProductPanel();
  // The search picture: filters with every choice and the search box's text.
  void SearchClick();
  // The template refresh picture: templates fetched again, the catalogue reloaded on a worker
  // while the page shows its prompt.
  void TemplateRefreshClick();
  bool TemplateRefreshRunning() const { return templateRefresh.Running(); }
  QToolButton* TemplateRefreshButton() const { return ImageUpdateTempate; }

  // What the page shows, for its owner and tests.
  int CardCount() const { return int(cards.size()); }
  ProductCard* Card(int index) const { return cards[size_t(index)]; }
  GridShape CurrentGridShape() const { return gridShape; }
  bool GridShown() const;
  QString CategoryCaption() const;
  FilterRow* ThemeRow() const { return PanelTheme; }
  FilterRow* SizeRow() const { return PanelSize; }
  QString TypeCaption() const;
  QLineEdit* SearchBox() const { return EdSearchContent; }
  WebPane* LeftPane() const { return emLeft; }
  WebPane* ProductPane() const { return emwb; }
  int SelectedTypeId() const { return choices.typeId; }
  // The current product's card; -1 when there is none.
  int SelectedCard() const { return selectedCard; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  QWidget* BuildTypeBar();
  void ShowTypeCaption(int typeId, int themeId);
  void BuildThemeRow(int typeId);
  void BuildSizeRow(int typeId);
  void BuildShapeRow();
  void BuildBindTypeRow();
  void ApplyCustomRows();
  void FillDataset();
  // Filters the dataset with the current choices; the search text only when asked.
  void Filter(const std::string& search);
  void FilterClicked();
  void SetGridShown(bool shown);
  void RebuildCards();
  void LayoutGrid();
  void SelectCard(int index);
  // The wheel over the grid moves the current product one down (or up) per notch.
  void WheelOverGrid(int delta);
  void DesignClicked(int index);
  void DetailClicked(int index);
  // The template with its fonts and pictures for the current work; true when the design may
  // start (a failure has been shown).
  bool LoadTemplate(int templateId);
  void TimerLoadTmpTimer();
  void TimerLoadPhotoSettingTimer();
  void StartPrintingGoodsRefresh();

  PageHost& host;
  ClientSession& session;

  bool IsLoading = false;  // LoadTemplate runs (its downloads spin the event loop)
  int templateID = 0;
  double FPrice = 0;
  GoodsFilter choices;  // the category and the filter rows' choices; the search box is apart

  QString pageCaption;
  CardSkin skin;
  std::vector<ProductCard*> cards;
  int selectedCard = -1;
  int wheelRest = 0;  // wheel movement short of a notch
  GridShape gridShape;

  WebPane* emLeft = nullptr;
  WebPane* emwb = nullptr;
  QWidget* PanelMain = nullptr;
  QStackedWidget* mainStack = nullptr;  // the start picture or the product panel
  QLabel* ImageIndex = nullptr;
  QWidget* PanelGoodsList = nullptr;
  QLabel* LabelType = nullptr;
  QLineEdit* EdSearchContent = nullptr;
  QToolButton* ImageSearch = nullptr;
  QToolButton* ImageUpdateTempate = nullptr;  // the template refresh button
  QLabel* PanelPrompt = nullptr;
  FilterRow* PanelTheme = nullptr;
  FilterRow* PanelShape = nullptr;
  FilterRow* PanelSize = nullptr;
  FilterRow* PanelBindType = nullptr;
  QStackedWidget* gridStack = nullptr;  // the grid, or the notice behind it
  QScrollArea* DBCtrlGrid1 = nullptr;  // the scroll area holding the product cards
  QWidget* gridContent = nullptr;
  QGridLayout* gridLayout = nullptr;
  QLabel* emptyNotice = nullptr;

  QTimer TimerLoadTmp;
  QTimer TimerLoadPhotoSetting;
  std::unique_ptr<BackgroundWorker> printingGoods;  // TGetPrintingGoods
  DialogServiceCall templateRefresh;
  DialogServiceCall photoSettings;  // the print settings fetched before photo printing
};

}  // namespace albumist::gui
