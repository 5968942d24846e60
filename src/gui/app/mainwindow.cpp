/*
 * Implements the design client's main window. It builds a frameless frame of bars around a single
 * page slot, loads the catalogue in two stages and switches pages for steps and tabs. The stored
 * catalogue is read on a low-priority worker and swapped in; a TGetProdsInfo loader then fetches a
 * fresh one into newProdsInfo, which replaces the catalogue at once only when that catalogue has
 * no products. Page changes all end in CallForm or ShowPage: directly, from the zero-delay
 * stepFollower after SetNextWorkStep, or from the 100 ms tab timer. WorkStep, NextWorkStep,
 * ImageTabIndex and tabPageShown are the state these paths share, and WorkForm owns the one page.
 */
#include "foundation/fileutils.h"
#include "foundation/log.h"
#include "services/productsloader.h"
#include "store/brandingfiles.h"
#include "store/cataloguefiles.h"
#include "store/catalogueswap.h"

#include "gui/app/mainwindow.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QDesktopServices>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/app/aboutform.h"
#include "gui/app/dropdownpanel.h"
#include "gui/app/editorbar.h"
#include "gui/app/startupcheck.h"
#include "gui/app/statusbar.h"
#include "gui/app/tabbar.h"
#include "gui/app/titlebar.h"
#include "gui/app/unsavedworkoffer.h"
#include "gui/app/windowmover.h"
#include "gui/base/cataloguewatcher.h"
#include "gui/dialogs/loginform.h"
#include "gui/dialogs/namedialog.h"
#include "gui/web/webpane.h"

namespace albumist::gui {

namespace {

constexpr const char* kSkinName = "Skin1";
const QColor kFrameColour(0x80, 0x80, 0x80);

// "%s" of a configured address replaced by the value (the first one only).
QString FormatAddress(const std::string& pattern, const QString& value) {
  QString address = QString::fromStdString(pattern);
  const int at = address.indexOf(QStringLiteral("%s"));
  // Without a "%s" the pattern comes back unchanged; with pattern "a=%s&b=%s" and value 7 the
  // result is "a=7&b=%s".
  if (at >= 0) address.replace(at, 2, value);
  return address;
}

}  // namespace

// Example: screen 0,0 1920x1080 with work area 0,0 1920x1040 gives 0,0 1919x1041 (0 + 1040 - 0 + 1
// for the height).
QRect MaximisedGeometry(const QRect& screen, const QRect& workArea) {
  return {screen.left(), screen.top(), screen.width() - 1, workArea.top() + workArea.height() - screen.top() + 1};
}

TMainForm::TMainForm(ClientSession& clientSession, MainFormOptions formOptions)
    : session(clientSession), options(std::move(formOptions)) {
  setObjectName(QStringLiteral("TMainForm"));
  // Without the system frame, moving goes through WindowMover, and paintEvent draws the border in
  // the 1-pixel layout margin.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint);
  setAttribute(Qt::WA_StyledBackground, true);
  FormCreate();
}

TMainForm::~TMainForm() {
  // The filter and timers are stopped first, so no event or timeout reaches the members torn down
  // below.
  qApp->removeEventFilter(this);
  stepFollower.stop();
  TimerAfterSelectTab.stop();
  TimerCheckUpload.stop();
  // The page goes before the loaders, and productsLoader is reset before newProdsInfo, the
  // catalogue it writes into.
  WorkForm.reset();
  storedCatalogueReader.reset();
  productsLoader.reset();
  newProdsInfo.reset();
  session.currentWork.Clear();
}

void TMainForm::FormCreate() {
  TGlobalInfo& info = session.info();

  // Skin first: every bar draws from it.
  skin.ChangeSkin(session.app.ProgramFolder(), kSkinName);
  QApplication::setWindowIcon(skin.appIcon);
  setWindowIcon(skin.appIcon);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);  // the drawn 1-pixel frame
  layout->setSpacing(0);
  titleBar = new TitleBar(skin, this);
  tabBar = new TabBar(skin, this);
  mainPanel = new QWidget(this);
  mainPanel->setObjectName(QStringLiteral("PanelMain"));
  auto* panelLayout = new QVBoxLayout(mainPanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  editorBar = new EditorBar(skin, info.FShowAllPreviewButton, this);
  statusBar = new StatusBar(skin, this);
  layout->addWidget(titleBar);
  layout->addWidget(tabBar);
  layout->addWidget(mainPanel, 1);
  layout->addWidget(editorBar);
  layout->addWidget(statusBar);
  // The drop-down is a child outside the layout; ShowDropDown places it by hand.
  dropDown = new DropDownPanel(this);

  // The mover's callback is ToggleMaximise, the same path as the maximise button, so both share
  // the maximised flag and the saved geometry.
  auto* mover = new WindowMover(this, [this] { ToggleMaximise(); });
  for (QWidget* bar : titleBar->DragBars(true)) mover->AddBar(bar, true);
  mover->AddBar(titleBar->WelcomeBar(), false);
  for (QWidget* bar : tabBar->DragBars()) mover->AddBar(bar, true);

  connect(titleBar, &TitleBar::backClicked, this, &TMainForm::ToolButtonBackClick);
  connect(titleBar, &TitleBar::dropDownClicked, this, &TMainForm::ShowDropDown);
  connect(titleBar, &TitleBar::minimiseClicked, this, [this] { showMinimized(); });
  connect(titleBar, &TitleBar::maximiseClicked, this, &TMainForm::ToggleMaximise);
  connect(titleBar, &TitleBar::closeClicked, this, [this] { close(); });
  connect(tabBar, &TabBar::tabClicked, this, &TMainForm::ToolButtonIndexClick);
  connect(editorBar, &EditorBar::renameClicked, this, &TMainForm::LabelEditClick);
  connect(editorBar, &EditorBar::backClicked, this, &TMainForm::ImageBackClick);
  // Preview and export act only in the design step, while saving all previews also works on the
  // photo-print page that OpenDesignPage accepts.
  connect(editorBar, &EditorBar::previewClicked, this, [this] {
    if (DesignPage* page = OpenDesignPage(); page && WorkStep == twsDesign) page->Preview();
  });
  connect(editorBar, &EditorBar::saveAllPreviewsClicked, this, [this] {
    if (DesignPage* page = OpenDesignPage()) page->SaveAllPreviews();
  });
  connect(editorBar, &EditorBar::exportClicked, this, [this] {
    if (DesignPage* page = OpenDesignPage(); page && WorkStep == twsDesign) page->Export();
  });
  connect(editorBar, &EditorBar::contactClicked, this, &TMainForm::OpenContact);
  connect(statusBar, &StatusBar::openUrl, this, &TMainForm::OpenUrl);
  connect(statusBar, &StatusBar::contactClicked, this, &TMainForm::OpenContact);
  connect(dropDown, &DropDownPanel::aboutClicked, this,
          [this] { ShowAboutDialog(session.app.ProgramFolder(), this); });

  // Installed on the whole application and removed in the destructor; eventFilter uses it to catch
  // right clicks on the design page and to hide the drop-down.
  qApp->installEventFilter(this);

  ImageTabIndex = 0;
  setMinimumSize(kMainFormMinWidth, kMainFormMinHeight);
  resize(kMainFormMinWidth, kMainFormMinHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  ApplyBrandingValues();
  WorkStep = twsSelectGood;
  NextWorkStep = twsSelectGood;
  // Text images of this run go here; the folder is emptied again at every close request.
  EnsureFolder(info.FDefaultTextImgRoot);

  // Single shot: the unsaved-work offer and upload check run once, a second after creation.
  TimerCheckUpload.setSingleShot(true);
  TimerCheckUpload.setInterval(1000);
  connect(&TimerCheckUpload, &QTimer::timeout, this, &TMainForm::TimerCheckUploadTimer);
  TimerCheckUpload.start();

  StartProductsLoader();

  // Hidden until CallForm opens the design step, which shows it.
  editorBar->hide();
  // Single shot: SetNextWorkStep starts it at 0 ms, and FollowRequestedStep restarts it while it
  // must wait.
  stepFollower.setSingleShot(true);
  connect(&stepFollower, &QTimer::timeout, this, &TMainForm::FollowRequestedStep);
  // This timer repeats, so its handler stops it before doing anything else.
  TimerAfterSelectTab.setInterval(100);
  connect(&TimerAfterSelectTab, &QTimer::timeout, this, &TMainForm::TimerAfterSelectTabTimer);

  LoadCustomDefine(info, session.catalogue, session.app.goodTypes);
  statusBar->SetVersion(QString::fromStdString(info.FLabelVersion), QString::fromStdString(info.FLabelVersionUrl));
  ArrangeTitleBar();
}

void TMainForm::ApplyBrandingValues() {
  branding = ApplyBranding(session.info());
  if (!branding.Title.empty()) {
    session.app.ports.title = branding.Title;
    QApplication::setApplicationDisplayName(QString::fromStdString(branding.Title));
  }
  setWindowTitle(ApplicationTitle());
  const auto text = [](const std::string& value) { return QString::fromStdString(value); };
  // A link whose address is empty gets an empty caption.
  statusBar->SetLinks(branding.Url.empty() ? QString() : text(branding.UrlCaption), text(branding.Url),
                      branding.TaoBaoUrl.empty() ? QString() : text(branding.TaoBaoCaption), text(branding.TaoBaoUrl));
  statusBar->SetContacts(text(branding.QQ), text(branding.WW));
  editorBar->SetContacts(text(branding.QQ), text(branding.WW));
}

void TMainForm::StartProductsLoader() {
  // The lambda captures a copy of the global info, so the worker reads no shared session state.
  // The result is posted through the main-thread port to OnStoredCatalogueRead.
  storedCatalogueReader = std::make_unique<BackgroundWorker>(
      "ReadStoredProductsInfo", session.app.log, session.app.mainThread, [info = session.info(), this](const JobLink& job) {
        // Spare time only: the window's first paint comes first.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
        std::shared_ptr<TProductsInfo> stored = ReadStoredProductsInfo(info);
        job.PostResult([this, stored] { OnStoredCatalogueRead(stored); });
      });
}

void TMainForm::OnStoredCatalogueRead(std::shared_ptr<TProductsInfo> stored) {
  // The stored catalogue is shown first, and only then does a fresh download start.
  UseCatalogue(std::move(stored));
  RefreshCatalogue();
}

void TMainForm::RefreshCatalogue() {
  TGlobalInfo& info = session.info();
  // The loader before (its font step perhaps still running) goes before the catalogue it fills.
  productsLoader.reset();
  // Each refresh downloads into a new, empty catalogue; the one in use is only replaced through
  // UseCatalogue.
  newProdsInfo = std::make_unique<TProductsInfo>();
  catalogueRefresh.Started();
  productsLoader = std::make_unique<TGetProdsInfo>(
      info, session.app.mainThread, *newProdsInfo,
      [this](bool ActionSuccess, const std::string& errorMsg) { OnProductsLoaded(ActionSuccess, errorMsg); }, this,
      ServerFontsKeeper(info));
}

void TMainForm::ShopAnswered() {
  // A retry happens only when CatalogueRefresh judges it worthwhile; otherwise the shop's answer
  // starts nothing here.
  if (catalogueRefresh.WorthRetrying()) RefreshCatalogue();
}

void TMainForm::OnProductsLoaded(bool ActionSuccess, const std::string& errorMsg) {
  // Ended learns whether the download succeeded and whether a catalogue is already on show, and a
  // notice is shown only when it returns one.
  if (auto notice = catalogueRefresh.Ended(ActionSuccess, !session.catalogue.FProdutsInfo->listProduct.empty()))
    statusBar->SetNotice(QString::fromStdString(*notice));
  albumist::OnProductsLoaded(session.info(), session.app.ports, *session.catalogue.FProdutsInfo, *newProdsInfo,
                             ActionSuccess, errorMsg);
  // A first start has no stored catalogue; the downloaded one serves at once instead of only
  // from the next start, so the customer never faces an empty shop.
  if (ActionSuccess && session.catalogue.FProdutsInfo->listProduct.empty() && !newProdsInfo->listProduct.empty())
    UseCatalogue(std::move(newProdsInfo));
}

void TMainForm::UseCatalogue(std::shared_ptr<TProductsInfo> catalogue) {
  SwapCatalogue(session.catalogue, session.app.goodTypes, session.data, std::move(catalogue));
  // A category picked while the catalogue was on its way is shown again with it.
  if (auto* page = dynamic_cast<CatalogueWatcher*>(WorkForm.get())) page->CatalogueArrived();
}

QString TMainForm::ApplicationTitle() const { return QString::fromStdString(session.app.ports.title); }

bool TMainForm::RunLogin() {
  if (!session.LoggedIn()) ShowLoginDialog(session, this, false);
  ArrangeTitleBar();
  return session.LoggedIn();
}

void TMainForm::ShowPage(QWidget* page) {
  // reset deletes any page still held here, so callers close the old page first to give it its
  // close event.
  WorkForm.reset(page);
  mainPanel->layout()->addWidget(page);
  page->show();
}

void TMainForm::CallForm(TWorkStep step) {
  ImageTabIndex = 0;
  editorBar->hide();
  statusBar->show();
  tabBar->show();
  if (WorkForm) {
    WorkForm->close();
    WorkForm.reset();
  }
  WorkStep = step;
  tabPageShown = false;
  // Design shows only the editor bar among the lower bars and hides the tabs; photo-print hides
  // only the tab bar; the cart step selects the cart tab.
  if (step == twsDesign) {
    editorBar->show();
    statusBar->hide();
    tabBar->hide();
  } else if (step == twsPhoto) {
    tabBar->hide();
  } else if (step == twsAddToCard) {
    ImageTabIndex = kTabMyCart;
  }
  // The step's page is made with the main panel as parent; tests supply their own pages through
  // options.
  ShowPage(options.pageFactory(step, *this, mainPanel));
  // The caption is set after the page exists, from the current work, or empty when there is none.
  if (step == twsDesign) SetProductCaption();
  tabBar->SetSelectedTab(ImageTabIndex);
  ArrangeTitleBar();
}

void TMainForm::SetProductCaption() {
  const TWorkInfo* work = session.currentWork.Get();
  editorBar->SetProductCaption(work ? QString::fromStdString(work->saveBookName) : QString());
}

void TMainForm::ArrangeTitleBar() {
  const bool loggedIn = session.LoggedIn();
  const QString nickName =
      loggedIn && session.CurrentUser ? QString::fromStdString(session.CurrentUser->NickName.Value()) : QString();
  // The nickname goes straight before the title, with nothing between them.
  const QString caption = loggedIn ? nickName + ApplicationTitle() : ApplicationTitle();
  setWindowTitle(caption);
  titleBar->SetCaption(caption);
  titleBar->SetWelcome(loggedIn, nickName);
  titleBar->SetBackVisible(WorkStep == twsDesign || WorkStep == twsPhoto);
}

DesignPage* TMainForm::OpenDesignPage() const {
  if (WorkStep != twsDesign && WorkStep != twsPhoto) return nullptr;
  return qobject_cast<DesignPage*>(WorkForm.get());
}

bool TMainForm::CheckWorkCanClose() {
  DesignPage* page = OpenDesignPage();
  return page ? page->CheckCanClose() : true;
}

void TMainForm::ToolButtonIndexClick(int tag) {
  ImageTabIndex = tag;
  // Only the index tab resets both steps to twsSelectGood; other tabs leave the step pair as it
  // was.
  if (tag == kTabIndex) {
    WorkStep = twsSelectGood;
    NextWorkStep = twsSelectGood;
  }
  // A click during the 100 ms restarts the timer, so after quick clicks only the last tab's page
  // is made.
  TimerAfterSelectTab.start();
}

void TMainForm::TimerAfterSelectTabTimer() {
  TimerAfterSelectTab.stop();
  if (WorkForm) {
    // A web pane is stopped before it closes, so it loads nothing more while it goes away.
    if (auto* pane = qobject_cast<WebPane*>(WorkForm.get())) pane->Stop();
    WorkForm->close();
    WorkForm.reset();
  }
  if (ImageTabIndex == kTabIndex) {
    CallForm(twsSelectGood);
  } else if (QWidget* page = options.tabPageFactory(ImageTabIndex, *this, mainPanel)) {
    ShowPage(page);
    tabPageShown = true;
  }
  tabBar->SetSelectedTab(ImageTabIndex);
  statusBar->show();
  titleBar->BackBar()->update();
}

void TMainForm::SetNextWorkStep(TWorkStep step) {
  NextWorkStep = step;
  // With zero delay, the page changes only after the caller has returned to the event loop, so the
  // caller's page is not freed under it.
  stepFollower.start(0);
}

void TMainForm::FollowRequestedStep() {
  constexpr int kRetryMs = 50;
  // Example: a request made while a modal dialog is open is retried every 50 ms until the dialog
  // has closed.
  if (changingPage || QApplication::activeModalWidget()) {
    stepFollower.start(kRetryMs);
    return;
  }
  // Only a request starts the follower, so a request for WorkStep while a tab's page is shown is
  // one to open WorkStep's page again.
  if (NextWorkStep == WorkStep && !tabPageShown) return;
  // Set around CallForm, so that a follower run from events inside CallForm waits instead of
  // changing the page again.
  changingPage = true;
  CallForm(NextWorkStep);
  changingPage = false;
}

void TMainForm::TimerCheckUploadTimer() {
  TimerCheckUpload.stop();
  // What the last run lost to a crash first: a restored work may be the one to continue.
  OfferUnsavedNewWorks(session);
  CheckUnsentWorks(*this);
}

void TMainForm::ToolButtonBackClick() {
  if (!CheckWorkCanClose()) return;
  // On the index tab at the index step there is nothing to go back to.
  if (ImageTabIndex == kTabIndex && WorkStep == twsIndex) return;
  SetNextWorkStep(twsIndex);
}

void TMainForm::ImageBackClick() {
  if (CheckWorkCanClose()) SetNextWorkStep(twsSelectGood);
}

void TMainForm::LabelEditClick() {
  TWorkInfo* work = session.currentWork.Get();
  if (!OpenDesignPage() || !work) return;
  std::string name = work->saveBookName;
  // A cancelled dialog leaves the name unchanged.
  if (!ShowSaveNameDialog(session.app.ports, name, this)) return;
  work->saveBookName = name;
  SetProductCaption();
}

void TMainForm::ToggleMaximise() {
  if (maximised) {
    maximised = false;
    setGeometry(normalGeometry);
  } else {
    // The normal geometry is saved only on entering the maximised state, so restoring returns to
    // the size before maximising.
    normalGeometry = geometry();
    maximised = true;
    if (const QScreen* screen = this->screen()) setGeometry(MaximisedGeometry(screen->geometry(), screen->availableGeometry()));
  }
  titleBar->SetMaximised(maximised);
}

void TMainForm::ShowDropDown() {
  // Example: a cursor at 500,10 puts the panel at 470,8 before the clamping below.
  const QPoint at = mapFromGlobal(QCursor::pos()) - QPoint(30, 2);
  // Kept inside the window, wherever the cursor is.
  dropDown->ShowAt({std::clamp(at.x(), 1, width() - dropDown->width() - 1), std::clamp(at.y(), 1, height() - dropDown->height() - 1)});
}

void TMainForm::OpenUrl(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

void TMainForm::OpenContact(bool qq) {
  const TGlobalInfo& info = session.info();
  if (qq) {
    OpenUrl(FormatAddress(info.FQQServerUrl, QString::fromStdString(branding.QQ)));
  } else {
    // The WW account is percent-encoded before it goes into the address, while the QQ value goes
    // in as it is.
    const QByteArray account = QUrl::toPercentEncoding(QString::fromStdString(branding.WW));
    OpenUrl(FormatAddress(info.FWWserverUrl, QString::fromLatin1(account)));
  }
}

void TMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A show after minimising is the window system's; only our own show opens the page.
  if (!event->spontaneous()) CallForm(WorkStep);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  bool canClose = false;
  // Only the design step asks the page; every other state, including photo-print, asks the plain
  // exit question.
  if (DesignPage* page = OpenDesignPage(); page && WorkStep == twsDesign)
    canClose = page->CheckCanClose();
  else
    canClose = AskYesNo(session.app.ports, "确定退出吗？");
  // A page going away first waits for what it sent to the shop (a photo-print order
  // submitted a moment ago): its answer becomes the cart entry and the upload.
  if (DesignPage* page = OpenDesignPage(); page && canClose) page->FinishRunningSave();
  // Whatever the answer: text images are made again when next needed.
  DeleteFolder(session.info().FDefaultTextImgRoot, false);
  if (canClose)
    event->accept();
  else
    event->ignore();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Rounded top corners (the bottom edge of the shape lies below the window), where the
  // platform shapes windows at all.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
    QPainterPath shape;
    // The shape extends 6 pixels below the window, so only the top corners come out rounded, with
    // a 4.5-pixel radius.
    shape.addRoundedRect(QRectF(0, 0, width(), height() + 6), 4.5, 4.5);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
  }
  if (maximised) {
    // A maximised window that has grown wider than the screen minus one pixel is put back to the
    // maximised geometry.
    if (const QScreen* screen = this->screen(); screen && width() > screen->geometry().width() - 1)
      setGeometry(MaximisedGeometry(screen->geometry(), screen->availableGeometry()));
  }
}

void TMainForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  // Coming back from minimised while maximised puts the hand-made maximised geometry back.
  if (maximised && (change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) {
    if (const QScreen* screen = this->screen()) setGeometry(MaximisedGeometry(screen->geometry(), screen->availableGeometry()));
  }
}

void TMainForm::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setPen(kFrameColour);
  // The -1 adjustment keeps the right and bottom lines inside the widget, in the margin the layout
  // leaves free.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Every press is checked against the drop-down before the right-click test, and that check never
  // consumes the event.
  if (type == QEvent::MouseButtonPress) HideDropDownOutside(watched, *static_cast<QMouseEvent*>(event));
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::ContextMenu)
    return false;
  // From here on only right presses, right double-clicks and context-menu events remain.
  if (type != QEvent::ContextMenu && static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) return false;
  QWidget* page = OpenDesignPage();
  auto* target = qobject_cast<QWidget*>(watched);
  // Returning true swallows the event only when it targets the design or photo page or a widget
  // inside it; right clicks elsewhere pass on.
  return page && target && (target == page || page->isAncestorOf(target));
}

void TMainForm::HideDropDownOutside(QObject* watched, const QMouseEvent& press) {
  // Seen here, before any widget: the bars that drag the window keep their presses to
  // themselves, and a press the panel does not take travels on to the window.
  auto* target = qobject_cast<QWidget*>(watched);
  if (!dropDown->isVisible() || !target || target->window() != this) return;
  // The press position is mapped into the panel's coordinates; outside its rectangle the panel
  // hides.
  if (!dropDown->rect().contains(dropDown->mapFromGlobal(press.globalPosition().toPoint()))) dropDown->hide();
}

}  // namespace albumist::gui
