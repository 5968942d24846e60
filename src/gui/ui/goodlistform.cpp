/*
 * The catalogue page: a fixed-width web pane of categories on the left and, on the right, a stack
 * that shows either the start picture or the goods list (filter rows above a grid of product
 * cards), plus a hidden product web pane. A category link reaches GoToUrl, which fills the
 * session's dataset for that category, rebuilds the filter rows, filters and rebuilds the cards;
 * filter clicks and searches refilter the same dataset. A design starts in DoDiy, which replaces
 * the current work and arms TimerLoadTmp, whose tick loads the template and moves the host to the
 * design step. The "photo" link arms TimerLoadPhotoSetting instead, and template refresh and photo
 * settings run through DialogServiceCall objects whose returned closures finish on this page.
 */
#include "gui/ui/goodlistform.h"

#include <algorithm>

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "foundation/fileutils.h"
#include "foundation/goodtypes.h"
#include "foundation/log.h"
#include "foundation/messageports.h"
#include "foundation/textutils.h"
#include "gui/web/designercheck.h"
#include "gui/ui/fillprogresswindow.h"
#include "gui/ui/viewform.h"
#include "gui/web/webpane.h"
#include "model/cataloguefilters.h"
#include "services/printsettings.h"
#include "services/resourcedownloader.h"
#include "services/tmpoperations.h"
#include "store/catalogueswap.h"
#include "store/defaultpages.h"
#include "store/templateload.h"

namespace albumist::gui {
namespace {

constexpr int kLeftPaneWidth = 200;
constexpr int kCardColumnWidth = 378;
constexpr int kThreeRowsAbove = 520;
// The single-shot timers fire this long after start, so their work runs after the click handler
// that armed them has returned.
constexpr int kTimerMs = 10;

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Each filter entry's id becomes the label's tag, its caption the label text.
std::vector<FilterRow::Entry> RowEntries(const std::vector<FilterEntry>& entries) {
  std::vector<FilterRow::Entry> row;
  for (const FilterEntry& entry : entries) row.push_back({entry.id, QString::fromStdString(entry.caption)});
  return row;
}

}  // namespace

// Example: a grid 800 wide gives 800 / 378 = 2 columns, one 300 wide gives 0, raised to 1; a
// height of 600 gives 3 rows, exactly 520 gives 2.
GridShape GridShapeFor(QSize gridSize) {
  GridShape shape;
  shape.columns = std::max(1, gridSize.width() / kCardColumnWidth);
  shape.rows = gridSize.height() > kThreeRowsAbove ? 3 : 2;
  return shape;
}

TGoodListForm::TGoodListForm(PageHost& host, QWidget* parent)
    : QWidget(parent),
      host(host),
      session(host.Session()),
      templateRefresh(session.app, "TemplateRefresh"),
      photoSettings(session.app, "LoadPhotoSetting") {
  setObjectName(QStringLiteral("GoodListForm"));
  setAttribute(Qt::WA_StyledBackground, true);
  BuildLayout();

  TimerLoadTmp.setSingleShot(true);
  TimerLoadTmp.setInterval(kTimerMs);
  connect(&TimerLoadTmp, &QTimer::timeout, this, [this] { TimerLoadTmpTimer(); });
  TimerLoadPhotoSetting.setSingleShot(true);
  TimerLoadPhotoSetting.setInterval(kTimerMs);
  connect(&TimerLoadPhotoSetting, &QTimer::timeout, this, [this] { TimerLoadPhotoSettingTimer(); });

  // The left pane's category links and the product pane's design and back buttons.
  ExternalHandlers left;
  left.onGoToUrl = [this](const QString& url) { GoToUrl(url); };
  emLeft->ProvideExternal(std::move(left));
  // Without the shop its category pane cannot show; the stored catalogue's categories stand in.
  emLeft->OfferStoredCategories();
  // The host is told when the shop's category page has loaded in the left pane.
  connect(emLeft, &WebPane::shopPageLoaded, this, [this] { this->host.ShopAnswered(); });
  ExternalHandlers products;
  products.onDoDiy = [this](const QString& param) { DoDiy(param); };
  products.OnGoBack = [this] { ShowProductPanel(); };
  emwb->ProvideExternal(std::move(products));

  const TGlobalInfo& info = session.info();
  // With no left-pane URL the left pane is not navigated at all.
  if (!info.FUIUrlLeft.empty()) emLeft->Navigate(QString::fromStdString(info.FUIUrlLeft));

  QPixmap start;
  if (start.load(QString::fromStdString(info.FIndexPath)))
    ImageIndex->setPixmap(start);
  else  // without the shop's start picture the page would stand empty
    ImageIndex->setText(Utf8("← 请在左侧选择商品分类"));

  // Starts the one background refresh of the printing goods setting, if there is one to refresh.
  StartPrintingGoodsRefresh();

  const QString skinFolder = QString::fromStdString(WithTrailingSlash(info.FSkinPath));
  // Each skin picture is set only when its file exists in the skin folder; otherwise that field
  // keeps its prior value.
  if (QFileInfo::exists(skinFolder + QStringLiteral("ffk.png"))) skin.detailPicture = skinFolder + QStringLiteral("ffk.png");
  if (QFileInfo::exists(skinFolder + QStringLiteral("ljdz.png"))) skin.designPicture = skinFolder + QStringLiteral("ljdz.png");
}

TGoodListForm::~TGoodListForm() = default;

void TGoodListForm::BuildLayout() {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  emLeft = new WebPane(session, this);
  emLeft->setObjectName(QStringLiteral("emLeft"));
  emLeft->setFixedWidth(kLeftPaneWidth);
  layout->addWidget(emLeft);

  emwb = new WebPane(session, this);
  emwb->setObjectName(QStringLiteral("emwb"));
  // The product web pane starts hidden; PanelMain takes the stretch beside the left pane.
  emwb->hide();
  layout->addWidget(emwb, 1);

  PanelMain = new QWidget(this);
  PanelMain->setObjectName(QStringLiteral("PanelMain"));
  PanelMain->setAttribute(Qt::WA_StyledBackground, true);
  layout->addWidget(PanelMain, 1);
  auto* mainLayout = new QVBoxLayout(PanelMain);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  mainStack = new QStackedWidget(PanelMain);
  mainLayout->addWidget(mainStack);

  ImageIndex = new QLabel(mainStack);
  ImageIndex->setObjectName(QStringLiteral("ImageIndex"));
  ImageIndex->setAlignment(Qt::AlignCenter);
  // As the first page added, the start picture is what the stack shows until a category is chosen.
  mainStack->addWidget(ImageIndex);

  PanelGoodsList = new QWidget(mainStack);
  PanelGoodsList->setObjectName(QStringLiteral("PanelGoodsList"));
  PanelGoodsList->setAttribute(Qt::WA_StyledBackground, true);
  mainStack->addWidget(PanelGoodsList);
  auto* list = new QVBoxLayout(PanelGoodsList);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(0);
  list->addWidget(BuildTypeBar());
  PanelTheme = new FilterRow(QStringLiteral("PanelTheme"), Utf8("主题："), 10, 6, PanelGoodsList);
  PanelShape = new FilterRow(QStringLiteral("PanelShape"), Utf8("形状："), 10, 7, PanelGoodsList);
  PanelSize = new FilterRow(QStringLiteral("PanelSize"), Utf8("尺寸："), 15, 7, PanelGoodsList);
  PanelBindType = new FilterRow(QStringLiteral("PanelBindType"), Utf8("装订类型："), 15, 7, PanelGoodsList);
  for (FilterRow* row : {PanelTheme, PanelShape, PanelSize, PanelBindType}) {
    list->addWidget(row);
    connect(row, &FilterRow::TagClicked, this, [this] { FilterClicked(); });
  }
  // Shape and binding rows start hidden; GoToUrl hides them again for each category, and
  // ApplyCustomRows can also hide the theme row.
  PanelShape->hide();
  PanelBindType->hide();

  gridStack = new QStackedWidget(PanelGoodsList);
  list->addWidget(gridStack, 1);
  emptyNotice = new QLabel(Utf8("模板正在整理中，敬请期待"), gridStack);
  emptyNotice->setObjectName(QStringLiteral("EmptyNotice"));
  emptyNotice->setAlignment(Qt::AlignCenter);
  gridStack->addWidget(emptyNotice);
  DBCtrlGrid1 = new QScrollArea(gridStack);
  DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
  DBCtrlGrid1->setWidgetResizable(true);
  DBCtrlGrid1->setFrameShape(QFrame::NoFrame);
  DBCtrlGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  gridContent = new QWidget(DBCtrlGrid1);
  gridContent->setObjectName(QStringLiteral("ProductGrid"));
  gridLayout = new QGridLayout(gridContent);
  gridLayout->setContentsMargins(12, 12, 12, 12);
  gridLayout->setSpacing(12);
  gridLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  DBCtrlGrid1->setWidget(gridContent);
  // The viewport is watched for wheel turns and resizes; see eventFilter.
  DBCtrlGrid1->viewport()->installEventFilter(this);
  gridStack->addWidget(DBCtrlGrid1);
  // The empty notice shows until a category with records is filled.
  gridStack->setCurrentWidget(emptyNotice);

  // The busy notice floats centred over the page.
  PanelPrompt = new QLabel(Utf8("加载模板数据中..."), this);
  PanelPrompt->setObjectName(QStringLiteral("PanelPrompt"));
  PanelPrompt->setAlignment(Qt::AlignCenter);
  PanelPrompt->setFixedSize(220, 48);
  PanelPrompt->hide();
  // The form watches its own resizes to keep the busy notice centred.
  installEventFilter(this);
}

QWidget* TGoodListForm::BuildTypeBar() {
  auto* bar = new QWidget(PanelGoodsList);
  bar->setObjectName(QStringLiteral("PanelType"));
  bar->setAttribute(Qt::WA_StyledBackground, true);
  bar->setFixedHeight(32);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(10, 0, 10, 0);
  row->setSpacing(6);
  LabelType = new QLabel(bar);
  LabelType->setObjectName(QStringLiteral("LabelType"));
  row->addWidget(LabelType);
  row->addStretch(1);
  auto* prompt = new QLabel(Utf8("请输入搜索内容："), bar);
  prompt->setObjectName(QStringLiteral("SearchPrompt"));
  row->addWidget(prompt);
  EdSearchContent = new QLineEdit(bar);
  EdSearchContent->setObjectName(QStringLiteral("EdSearchContent"));
  EdSearchContent->setFixedWidth(160);
  EdSearchContent->setClearButtonEnabled(true);
  connect(EdSearchContent, &QLineEdit::returnPressed, this, [this] { SearchClick(); });
  row->addWidget(EdSearchContent);
  ImageSearch = new QToolButton(bar);
  ImageSearch->setObjectName(QStringLiteral("ImageSearch"));
  ImageSearch->setText(Utf8("搜索"));
  ImageSearch->setCursor(Qt::PointingHandCursor);
  connect(ImageSearch, &QToolButton::clicked, this, [this] { SearchClick(); });
  row->addWidget(ImageSearch);
  ImageUpdateTempate = new QToolButton(bar);
  ImageUpdateTempate->setObjectName(QStringLiteral("ImageUpdateTempate"));
  ImageUpdateTempate->setText(Utf8("更新模板"));
  ImageUpdateTempate->setToolTip(Utf8("重新获取模板和产品信息"));
  ImageUpdateTempate->setCursor(Qt::PointingHandCursor);
  connect(ImageUpdateTempate, &QToolButton::clicked, this, [this] { TemplateRefreshClick(); });
  row->addWidget(ImageUpdateTempate);
  return bar;
}

bool TGoodListForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel && watched == DBCtrlGrid1->viewport()) {
    // Returning true consumes the wheel, so the scroll area itself never scrolls from it.
    WheelOverGrid(static_cast<QWheelEvent*>(event)->angleDelta().y());
    return true;  // the wheel moves the current product, not the view
  }
  if (event->type() == QEvent::Resize) {
    if (watched == DBCtrlGrid1->viewport()) LayoutGrid();
    // Example: a form 800 by 600 puts the 220 by 48 notice at (290, 276).
    if (watched == this) PanelPrompt->move((width() - PanelPrompt->width()) / 2, (height() - PanelPrompt->height()) / 2);
  }
  return QWidget::eventFilter(watched, event);
}

void TGoodListForm::GoToUrl(const QString& Url) {
  // "photo" in any letter case (e.g. "Photo") opens the photo path and fills no dataset.
  if (Url.compare(QStringLiteral("photo"), Qt::CaseInsensitive) == 0) {
    PanelPrompt->raise();
    PanelPrompt->show();
    TimerLoadPhotoSetting.start();
    ApplyCustomRows();
    return;
  }
  // A second category asked for while a fill runs is dropped, not queued.
  if (session.data.Filling()) return;  // the category asked first is being prepared
  choices = CategoryFilter(Url.toStdString());
  // Filled before the rows and the filter so that Filter and RecordCount see this category's
  // records.
  FillDataset();

  BuildThemeRow(choices.typeId);
  ShowTypeCaption(choices.typeId, 0);
  PanelShape->hide();
  PanelBindType->hide();
  PanelSize->show();
  BuildShapeRow();
  BuildBindTypeRow();
  BuildSizeRow(choices.typeId);
  // Computed before RebuildCards because every card is built with this caption.
  pageCaption = QString::fromStdString(PageCountCaption(session.info(), choices.typeId));
  // The new category is filtered with an empty search.
  Filter("");
  SetGridShown(session.data.cdsProdsInfo.RecordCount() > 0);
  mainStack->setCurrentWidget(PanelGoodsList);
  RebuildCards();
  ApplyCustomRows();
}

QString TGoodListForm::CategoryCaption() const { return LabelType->text(); }

void TGoodListForm::CatalogueArrived() {
  emLeft->CatalogueReplaced();
  // A fill under way ends Replaced and shows the new catalogue then.
  if (session.data.Filling()) return;
  // A type id of 0 means no category has been chosen, so nothing is reshown.
  if (choices.typeId != 0) GoToUrl(QString::number(choices.typeId));
}

void TGoodListForm::FillDataset() {
  // The catalogue's pointer is copied so the thumbnail callback keeps that catalogue alive even if
  // another replaces it.
  const auto catalogue = session.catalogue.FProdutsInfo;
  // The window lives only for the FillForCategory call, so its progress callbacks are used only
  // within it.
  FillProgressWindow window(this);
  const auto outcome = session.data.FillForCategory(
      catalogue, choices.typeId, [this, catalogue] { DownloadProductThumbs(session.app, *catalogue); },
      window.Progress());
  // Queued rather than called, so CatalogueArrived runs after the GoToUrl that started this fill
  // has finished.
  if (outcome == TMainData::FillOutcome::Replaced) QTimer::singleShot(0, this, [this] { CatalogueArrived(); });
}

void TGoodListForm::ShowTypeCaption(int typeId, int themeId) {
  LabelType->setText(QString::fromStdString(
      albumist::CategoryCaption(*session.catalogue.FProdutsInfo, session.app.goodTypes, typeId, themeId)));
}

void TGoodListForm::BuildThemeRow(int typeId) {
  PanelTheme->Rebuild(RowEntries(ThemeEntries(*session.catalogue.FProdutsInfo, typeId)));
}

void TGoodListForm::BuildSizeRow(int typeId) {
  PanelSize->Rebuild(RowEntries(SizeEntries(*session.catalogue.FProdutsInfo, session.info(), typeId)));
}

void TGoodListForm::BuildShapeRow() { PanelShape->Rebuild(RowEntries(ShapeEntries())); }

void TGoodListForm::BuildBindTypeRow() {
  PanelBindType->Rebuild(RowEntries(BindTypeEntries(*session.catalogue.FProdutsInfo, session.info(), choices.typeId)));
}

// Only hides rows, never shows them; with no custom definition the rows stay as they are.
void TGoodListForm::ApplyCustomRows() {
  const auto& define = session.catalogue.FCustomDefine;
  if (!define) return;
  if (!define->ShowShape) PanelShape->hide();
  if (!define->ShowTheme) PanelTheme->hide();
}

void TGoodListForm::Filter(const std::string& search) {
  // The search goes into a copy, so choices never holds it and the next Filter("") drops it.
  GoodsFilter filter = choices;
  filter.search = search;
  session.data.FilterGoods(filter);
}

void TGoodListForm::FilterClicked() {
  // All four rows are read, hidden ones too; a row rebuilt and not clicked since reads 0, its "全部"
  // tag.
  const int theme = PanelTheme->SelectedTag();
  const bool themeChanged = theme != choices.themeId;
  choices.themeId = theme;
  choices.shapeFlag = PanelShape->SelectedTag();
  choices.sizeId = PanelSize->SelectedTag();
  choices.bindId = PanelBindType->SelectedTag();
  Filter("");
  SetGridShown(session.data.cdsProdsInfo.RecordCount() > 0);
  // The category caption changes only when the theme changes, not for shape, size or binding.
  if (themeChanged) ShowTypeCaption(choices.typeId, choices.themeId);
  RebuildCards();
}

void TGoodListForm::SearchClick() {
  Filter(EdSearchContent->text().toStdString());  // as typed: a blank is part of what is looked for
  RebuildCards();
}

bool TGoodListForm::GridShown() const { return gridStack->currentWidget() == DBCtrlGrid1; }

QString TGoodListForm::TypeCaption() const { return LabelType->text(); }

void TGoodListForm::SetGridShown(bool shown) {
  // The cast gives both branches of the conditional the same type.
  gridStack->setCurrentWidget(shown ? static_cast<QWidget*>(DBCtrlGrid1) : emptyNotice);
}

void TGoodListForm::RebuildCards() {
  for (ProductCard* card : cards) delete card;
  cards.clear();
  // No card is selected until the first one is picked below, so an empty list leaves -1.
  selectedCard = -1;
  const ProductDataset& dataset = session.data.cdsProdsInfo;
  for (size_t i = 0; i < dataset.RecordCount(); ++i) {
    auto* card = new ProductCard(dataset.Record(i), pageCaption, skin, gridContent);
    const int index = int(i);
    // Each card's handlers capture its index in the dataset, valid until the next rebuild deletes
    // the cards.
    connect(card, &ProductCard::Picked, this, [this, index] { SelectCard(index); });
    connect(card, &ProductCard::DesignClicked, this, [this, index] { DesignClicked(index); });
    connect(card, &ProductCard::DetailClicked, this, [this, index] { DetailClicked(index); });
    cards.push_back(card);
  }
  if (!cards.empty()) SelectCard(0);
  // Scrolled to the top so the newly selected first card is in view.
  DBCtrlGrid1->verticalScrollBar()->setValue(0);
  LayoutGrid();
}

void TGoodListForm::LayoutGrid() {
  // Example: a viewport 800 by 600 with the 12-pixel margins and spacing, in a grid shaped 2 by 3,
  // gives cards (800 - 24 - 12) / 2 = 382 wide and (600 - 24 - 24) / 3 = 184 high.
  gridShape = GridShapeFor(DBCtrlGrid1->size());
  for (ProductCard* card : cards) gridLayout->removeWidget(card);
  const QMargins margins = gridLayout->contentsMargins();
  const int spacing = gridLayout->spacing();
  const QSize view = DBCtrlGrid1->viewport()->size();
  const int cardWidth =
      std::max(1, (view.width() - margins.left() - margins.right() - spacing * (gridShape.columns - 1)) / gridShape.columns);
  const int cardHeight =
      std::max(1, (view.height() - margins.top() - margins.bottom() - spacing * (gridShape.rows - 1)) / gridShape.rows);
  for (size_t i = 0; i < cards.size(); ++i) {
    // A card is never shorter than its minimum size hint, so the rows can outgrow the view and
    // then scroll.
    cards[i]->setFixedSize(cardWidth, std::max(cardHeight, cards[i]->minimumSizeHint().height()));
    gridLayout->addWidget(cards[i], int(i) / gridShape.columns, int(i) % gridShape.columns);
    cards[i]->show();
  }
}

void TGoodListForm::WheelOverGrid(int delta) {
  // One product per notch (120); a touchpad's small steps add up to one.
  constexpr int kNotch = 120;
  wheelRest += delta;
  const int steps = wheelRest / kNotch;
  // Example: three touchpad steps of 40 add up to 120 and move one card, leaving 0; a single -50
  // stays as -50 and moves nothing.
  wheelRest %= kNotch;
  if (steps == 0 || cards.empty()) return;
  // Turning up (positive delta) moves back through the list, down moves forward; the index is
  // clamped to the first and last card.
  const int index = std::clamp(selectedCard - steps, 0, int(cards.size()) - 1);
  SelectCard(index);
  // The selected card is scrolled into view with 12 pixels of vertical margin.
  DBCtrlGrid1->ensureWidgetVisible(cards[size_t(index)], 0, 12);
}

void TGoodListForm::SelectCard(int index) {
  selectedCard = index;
  // An index outside the cards leaves every card unselected.
  for (size_t i = 0; i < cards.size(); ++i) cards[i]->SetSelected(int(i) == index);
}

void TGoodListForm::DesignClicked(int index) {
  // Without a designer that runs here a design cannot start; the check says why.
  if (!CheckFlashPlayer(session.app)) return;
  DoDiy(cards[size_t(index)]->StrParm());
}

void TGoodListForm::DetailClicked(int index) {
  const std::string url =
      FillTemplate(session.info().FDetailUrl, {std::to_string(cards[size_t(index)]->ProdId())});
  // The host's dialog parent is used when it has one, otherwise this page's window.
  ShowProductView(session, host.DialogParent() ? host.DialogParent() : window(), QString::fromStdString(url));
}

void TGoodListForm::ShowProductPanel() {
  emwb->hide();
  PanelMain->show();
}

void TGoodListForm::DoDiy(const QString& Param) {
  const std::string param = Param.toStdString();
  DiyParams parsed;
  std::string errorMsg;
  // A parameter string that does not parse shows the warning and leaves the current work and the
  // timer untouched.
  if (!ParseDiyParams(param, parsed, errorMsg)) {
    ShowWarning(session.app.ports, errorMsg);
    return;
  }
  // Kept on the page: the template timer reads templateID and the photo path reuses FPrice.
  templateID = parsed.templateId;
  FPrice = parsed.price;
  auto work = std::make_unique<TWorkInfo>(session.info());
  work->ProdArgs = param;
  work->price = FPrice;
  work->GrenProdsInfo(*session.catalogue.FProdutsInfo, session.info().FManuInfo, parsed.productId, templateID);
  session.currentWork.Replace(std::move(work));
  TimerLoadTmp.start();
}

void TGoodListForm::TimerLoadTmpTimer() {
  // The host moves to the design step only when the template loaded.
  if (LoadTemplate(templateID)) host.SetNextWorkStep(twsDesign);
}

bool TGoodListForm::LoadTemplate(int templateId) {
  TWorkInfo* work = session.currentWork.Get();
  // A load already in progress, or no current work, returns false without showing anything.
  if (IsLoading || !work) return false;
  IsLoading = true;
  PanelPrompt->raise();
  PanelPrompt->show();
  // Painted at once so the notice is visible before the blocking load starts.
  PanelPrompt->repaint();
  TemplateLoadOptions options;
  options.templateId = templateId;
  // The notice goes away as soon as the template is fetched, before the rest of the load finishes.
  options.onFetched = [this] { PanelPrompt->hide(); };
  options.productPageCount = ProductPageCount(*session.catalogue.FProdutsInfo, work->productinfo.prod_id);
  std::string errorMsg;
  const bool loaded = albumist::LoadTemplate(session.app, options, *work, errorMsg);
  // A failure with an empty message shows no warning.
  if (!loaded && !errorMsg.empty()) ShowWarning(session.app.ports, errorMsg);
  IsLoading = false;
  PanelPrompt->hide();
  return loaded;
}

void TGoodListForm::TemplateRefreshClick() {
  if (templateRefresh.Running()) return;
  const TGlobalInfo& info = session.info();
  // Stored templates are forgotten before the fetch, so they stay forgotten even when the fetch
  // fails.
  ForgetStoredTemplates(info);
  PanelPrompt->raise();
  PanelPrompt->show();
  templateRefresh.Start([this, info = info]() -> std::function<void()> {
    auto fresh = std::make_shared<TProductsInfo>();
    std::string errorMsg;
    const bool fetched = FetchProductList(info, *fresh, errorMsg);
    return [this, fresh, fetched, errorMsg] {
      PanelPrompt->hide();
      // On failure the warning shows and the catalogue in use is kept.
      if (!fetched) {
        ShowWarning(session.app.ports, errorMsg);
        return;
      }
      SwapCatalogue(session.catalogue, session.app.goodTypes, session.data, fresh);
      // The page is rebuilt for the category that was showing, with the new catalogue.
      GoToUrl(QString::number(choices.typeId));
    };
  });
}

void TGoodListForm::TimerLoadPhotoSettingTimer() {
  if (photoSettings.Running()) return;
  const TGlobalInfo& info = session.info();
  auto work = std::make_unique<TWorkInfo>(info);
  work->price = FPrice;
  work->saveBookName = kPhotoProductName;
  work->GoodType = GoodTypeId(tgPhoto);
  // Each tick replaces the current work with a fresh photo product carrying the last price taken
  // from a design parameter.
  session.currentWork.Replace(std::move(work));
  // The settings file, when there is none yet, comes on a worker while the busy notice shows.
  photoSettings.Start([this, info = info]() -> std::function<void()> {
    std::string errorMsg;
    const bool present = EnsurePrintingGoodsSetting(info, errorMsg);
    return [this, present, errorMsg] {
      // A missing settings file is only logged; the host moves to the photo step either way.
      if (!present) WriteLog(session.app.log, "LoadPhotoSetting:" + errorMsg);
      PanelPrompt->hide();
      host.SetNextWorkStep(twsPhoto);
    };
  });
}

void TGoodListForm::StartPrintingGoodsRefresh() {
  // Without a printing goods setting path no worker is started.
  if (session.info().FPrintingGoodsSetting.empty()) return;
  // Runs once; a failed download keeps the file there is (the photo step fetches one if none).
  printingGoods = std::make_unique<BackgroundWorker>("TGetPrintingGoods", session.app.log, session.app.mainThread,
                                                     [info = session.info()](std::stop_token) {
                                                       std::string ignored;
                                                       RefreshPrintingGoodsSetting(info, ignored);
                                                     });
}

}  // namespace albumist::gui
