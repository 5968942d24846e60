#pragma once
// The design client's main window: a frameless window drawn from the skin, with a title bar,
// a tab bar, one page at a time in its main panel, and the editor and status bars at the
// bottom. Other windows ask for a page through `SetNextWorkStep`; the window follows as soon as
// the request's caller has returned to the event loop and no modal dialog is up.
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "foundation/backgroundworker.h"
#include "gui/base/designpage.h"
#include "gui/base/pagehost.h"
#include "gui/app/skinpictures.h"
#include "gui/app/steppages.h"
#include "model/branding.h"
#include "store/cataloguerefresh.h"

namespace albumist {
class TGetProdsInfo;
}

namespace albumist::gui {

class DropDownPanel;
class EditorBar;
class StatusBar;
class TabBar;
class TitleBar;

struct MainFormOptions {
  // Make the page of each step and of each tab; tests put pages of their own in through them.
  StepPageFactory pageFactory = CreateStepPage;
  TabPageFactory tabPageFactory = CreateTabPage;
};

// The size the window never goes below, and starts with.
inline constexpr int kMainFormMinWidth = 1000;
inline constexpr int kMainFormMinHeight = 720;

// Where a maximised window stands: the screen's top-left, one pixel narrower than the screen,
// reaching one pixel below the work area.
QRect MaximisedGeometry(const QRect& screen, const QRect& workArea);

class TMainForm : public QWidget, public PageHost {
  Q_OBJECT
 public:
  // Runs the window's creation: skin, branding, text-image folder, stored catalogue and the
  // product loader, the start-up check for unsent works, custom product types, version label.
  explicit TMainForm(ClientSession& session, MainFormOptions options = {});
  ~TMainForm() override;

  ClientSession& Session() override { return session; }
  // A tab's page (my works) may stand where the current step's page stood: a request for that
  // same step then opens it again instead of being taken as done.
  void SetNextWorkStep(TWorkStep step) override;
  // The login button's action: the login dialog while nobody is logged in, then the title bar.
  bool RunLogin() override;
  QWidget* DialogParent() override { return this; }
  void ShopAnswered() override;

  // Closes the open page and opens the page of `step`.
  void CallForm(TWorkStep step);
  // The current work's name in the editor bar.
  void SetProductCaption();
  void ArrangeTitleBar();
  // False when the open design or photo-print page refuses to close.
  bool CheckWorkCanClose();
  // A tab click: the page follows 100 ms later.
  void ToolButtonIndexClick(int tag);
  void ToolButtonBackClick();
  void ImageBackClick();
  void ToggleMaximise();
  void ShowDropDown();

  TWorkStep CurrentStep() const { return WorkStep; }
  TWorkStep RequestedStep() const { return NextWorkStep; }
  int SelectedTab() const { return ImageTabIndex; }
  QWidget* Page() const { return WorkForm.get(); }
  // The title bar (caption, login, welcome and window buttons).
  TitleBar* PanelMenu() const { return titleBar; }
  // The tab bar (catalogue, my works, cart, orders, account).
  TabBar* PanelTTop() const { return tabBar; }
  EditorBar* PanelEditorBottom() const { return editorBar; }
  StatusBar* PanelBottom() const { return statusBar; }
  DropDownPanel* PopuMenuPanel() const { return dropDown; }
  const TUIImageForm& Skin() const { return skin; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // Application-wide: the designer gets no right clicks; a press outside the drop-down panel
  // hides it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void HideDropDownOutside(QObject* watched, const QMouseEvent& press);
  void ApplyBrandingValues();
  // Reads the stored catalogue on a worker (it is the slowest part of a start), then starts
  // the product loader.
  void StartProductsLoader();
  void OnStoredCatalogueRead(std::shared_ptr<TProductsInfo> stored);
  // The loader that refreshes the catalogue in memory from the shop.
  void RefreshCatalogue();
  void OnProductsLoaded(bool ActionSuccess, const std::string& errorMsg);
  // The catalogue the client shows from now on; an open catalogue page shows it at once.
  void UseCatalogue(std::shared_ptr<TProductsInfo> catalogue);
  // Opens the requested step's page, unless a modal dialog or a page change is under way;
  // then it tries again shortly, so a page is never freed beneath its own dialog.
  void FollowRequestedStep();
  void TimerAfterSelectTabTimer();
  void TimerCheckUploadTimer();
  void LabelEditClick();
  void OpenUrl(const QString& url);
  void OpenContact(bool qq);
  // The open page when it is the design or photo-print page of the current step.
  DesignPage* OpenDesignPage() const;
  void ShowPage(QWidget* page);
  QString ApplicationTitle() const;

  ClientSession& session;
  MainFormOptions options;
  TUIImageForm skin;
  TBrandingValues branding;

  TWorkStep WorkStep = twsSelectGood;
  TWorkStep NextWorkStep = twsSelectGood;
  // The page shown is a tab's, not the page of WorkStep: a request for WorkStep then opens
  // WorkStep's page again instead of being taken as done.
  bool tabPageShown = false;
  int ImageTabIndex = 0;
  bool maximised = false;
  QRect normalGeometry;

  TitleBar* titleBar = nullptr;
  TabBar* tabBar = nullptr;
  QWidget* mainPanel = nullptr;
  EditorBar* editorBar = nullptr;
  StatusBar* statusBar = nullptr;
  DropDownPanel* dropDown = nullptr;
  std::unique_ptr<QWidget> WorkForm;

  QTimer stepFollower;
  bool changingPage = false;
  QTimer TimerAfterSelectTab;
  QTimer TimerCheckUpload;
  // The catalogue being downloaded, and its loader (stopped before the catalogue goes).
  std::unique_ptr<TProductsInfo> newProdsInfo;
  std::unique_ptr<BackgroundWorker> storedCatalogueReader;
  std::unique_ptr<TGetProdsInfo> productsLoader;
  CatalogueRefresh catalogueRefresh;
};

}  // namespace albumist::gui
