/*
 * Gives each walk test a temporary root below the build folder, a running demo shop, a client
 * program folder pointed at that shop, and a dialog script whose watcher screenshots every dialog
 * it handles. Launch builds the AppContext and DesignClient. StartClient then waits for the
 * catalogue page. CloseClient exits through the close button, and NextStartAsksAboutUnsentWorks
 * closes and relaunches. The step helpers (LogIn, PickCategory, StartDesign, OpenMyWorks) click as
 * a customer would and wait by running the event loop until a page accessor returns non-null.
 * TearDown takes everything down in reverse order of dependency.
 */
#include "walkfixture.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <QWebEngineView>
#include <filesystem>

#include "foundation/appcontext.h"
#include "foundation/fileutils.h"
#include "gui/app/clientstart.h"
#include "store/cataloguefiles.h"
#include "gui/base/eventwait.h"
#include "gui/app/guiports.h"
#include "gui/app/mainwindow.h"
#include "gui/app/skinbutton.h"
#include "gui/app/tabbar.h"
#include "gui/designer/designform.h"
#include "gui/web/movieplayer.h"
#include "gui/ui/goodlistform.h"
#include "gui/ui/localgoodsform.h"
#include "gui/dialogs/loginform.h"
#include "gui/web/webpane.h"
#include "guiworld.h"
#include "pagescript.h"

namespace albumist::test {
namespace {

// The main window checks for unsent works one second after it was made.
constexpr int kStartupCheckMs = 1000;
// The wait limit for a single step. StartDesign doubles it while the template downloads.
constexpr int kStepMs = 60000;
constexpr const char* kCatalogueUpdatedNotice = "本地产品已更新完毕!";

// Outside a running test the prefix falls back to "walk"; inside one it is "Suite.Test", giving
// shot names such as "PrintsWalk.X-3-category.png".
std::string TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("walk");
}

}  // namespace

WalkFixture::WalkFixture() = default;
WalkFixture::~WalkFixture() = default;

void WalkFixture::SetUp() {
  // Below the build folder: the program folder hard-links the client's executable.
  root = std::make_unique<TempDir>(std::string(ALBUMIST_BUILD_DIR) + "/walks");
  shop = std::make_unique<ShopProcess>(root->File("shop"), root->File("shopd.log"));
  // A failed ASSERT returns from SetUp and leaves program and dialogs null, which is why TearDown
  // checks each one before use.
  ASSERT_TRUE(shop->Started()) << shop->Log();
  program = std::make_unique<ClientProgramFolder>(root->File("program"));
  program->PointAt(*shop);
  dialogs = std::make_unique<DialogScript>();
  dialogs->SetWatcher([this](QWidget& dialog, const std::string&) {
    // Only the class name without its namespace is kept, e.g. "gui::TLoginForm" becomes
    // "TLoginForm". The shots counter is shared with Shot, so all pictures of a test form one
    // numbered sequence.
    const std::string kind = QString::fromLatin1(dialog.metaObject()->className()).section(QStringLiteral("::"), -1).toStdString();
    SaveShotWhenAsked(dialog, (TestName() + "-" + std::to_string(++shots) + "-" + kind + ".png").c_str());
  });
}

void WalkFixture::TearDown() {
  // The client goes before the context it was built on. Upload managers running from the program
  // folder and the shop are stopped before their folders go with root.
  client.reset();
  context.reset();
  if (program) program->EndManagers();
  if (shop) shop->Stop();
  if (dialogs) {
    EXPECT_TRUE(dialogs->Unexpected().empty()) << dialogs->Report();
    dialogs.reset();
  }
  program.reset();
  shop.reset();
  root.reset();
}

void WalkFixture::Launch() {
  ASSERT_FALSE(client) << "the client runs already";
  // The GUI ports are installed on qApp for this context before the client is made from it.
  context = std::make_unique<AppContext>(program->Path());
  gui::InstallGuiPorts(*qApp, *context);
  // A first start downloads the catalogue and says so once it is stored.
  if (!std::filesystem::exists(context->config.FProdutsInfoPath + kProductsInfoFileName))
    Dialogs().Answer(QString::fromUtf8(kCatalogueUpdatedNotice), QStringLiteral("确定"));
  client = std::make_unique<gui::DesignClient>(*context);
}

void WalkFixture::ShowAndWait() {
  Window().show();
  ASSERT_TRUE(WaitFor([this] { return CataloguePage() != nullptr; })) << "no catalogue page after the start";
  Shot("started");
}

void WalkFixture::StartClient() {
  Launch();
  // The ASSERT in Launch can return early and leave client null; then only the dialog check runs,
  // reporting anything still expected.
  if (client) ShowAndWait();
  ASSERT_TRUE(Dialogs().Finish(kStepMs)) << Dialogs().Report();
}

void WalkFixture::CloseClient() {
  ASSERT_TRUE(client) << "the client does not run";
  // Outside the design step, closing asks 确定退出吗？ and it is answered 是; in the design step no
  // answer is scripted.
  if (Window().CurrentStep() != twsDesign) Dialogs().Answer(QStringLiteral("确定退出吗？"), QStringLiteral("是"));
  ASSERT_TRUE(Click(Named<gui::SkinButton>(Window(), "ToolButtonClose")));
  ASSERT_TRUE(Dialogs().Finish()) << Dialogs().Report();
  ASSERT_TRUE(WaitFor([this] { return !Window().isVisible(); })) << "the main window stayed open";
  // Reset in this order because the client holds a reference to the context.
  client.reset();
  context.reset();
}

// Returns true only if the unsent-works box appeared and its handler clicked answer. `then` lets
// the caller add dialog handling before the relaunch.
bool WalkFixture::NextStartAsksAboutUnsentWorks(const QString& answer, const std::function<void(DialogScript&)>& then) {
  CloseClient();
  if (HasFatalFailure()) return false;
  bool asked = false;
  Dialogs().Expect(
      std::string("message box \"") + kUnsentWorksQuestion + "\" if asked",
      [](QWidget& w) {
        auto* box = qobject_cast<QMessageBox*>(&w);
        return box && box->text() == QString::fromUtf8(kUnsentWorksQuestion);
      },
      [&asked, answer](QWidget& w) {
        asked = true;
        ClickMessageBoxButton(*qobject_cast<QMessageBox*>(&w), answer);
      },
      true);
  if (then) then(Dialogs());
  Launch();
  // Started after the window's own check timer, with room to spare: when it fires, the check
  // has run (a question it asked is up, or has been answered).
  bool checked = false;
  QTimer checkDone;
  checkDone.setSingleShot(true);
  checkDone.setTimerType(Qt::PreciseTimer);
  QObject::connect(&checkDone, &QTimer::timeout, [&checked] { checked = true; });
  // Fires 2000 ms (1000 + 1000) after the start, a full second after the window's own check.
  checkDone.start(kStartupCheckMs + 1000);
  if (client) ShowAndWait();
  // WaitFor also stops early when an unexpected dialog appears, leaving checked false, so this
  // expectation fails then.
  EXPECT_TRUE(WaitFor([&checked] { return checked; }));
  EXPECT_TRUE(Dialogs().Finish()) << Dialogs().Report();
  return asked;
}

// Both accessors dereference client, so they may be called only while the client runs.
gui::TMainForm& WalkFixture::Window() { return client->mainForm; }
gui::ClientSession& WalkFixture::Session() { return client->session; }

void WalkFixture::LogIn() {
  Dialogs().On<gui::TLoginForm>("login", [](gui::TLoginForm& form) { FillLoginDialog(form); });
  // Queued with a zero-delay timer so that RunLogin starts from the event loop Finish runs, once
  // the login handler is registered.
  QTimer::singleShot(0, &Window(), [this] { Window().RunLogin(); });
  ASSERT_TRUE(Dialogs().Finish(kStepMs)) << Dialogs().Report();
  ASSERT_TRUE(WaitFor([this] { return Session().LoggedIn(); })) << "the demo account is not logged in";
  Shot("logged-in");
}

void WalkFixture::FillLoginDialog(gui::TLoginForm& form) {
  ReplaceText(form.EditUserName, QString::fromUtf8(kDemoUser));
  ReplaceText(form.EditPassword, QString::fromUtf8(kDemoPassword));
  Click(form.ButtonLogin);
}

void WalkFixture::PickCategory(const QString& name) {
  gui::TGoodListForm* page = CataloguePage();
  ASSERT_TRUE(page) << "the catalogue page is not open";
  ASSERT_TRUE(ClickElement(*page->LeftPane(), {QStringLiteral("button.entry"), name}, kStepMs));
  ASSERT_TRUE(WaitFor(
      [this, page] {
        // A category either fills this catalogue page with cards or asks for the photo step
        // instead; either one ends the wait.
        return (CataloguePage() == page && page->CardCount() > 0) || Window().RequestedStep() == twsPhoto;
      },
      kStepMs))
      << "the catalogue page did not react to " << name.toStdString();
  Shot("category");
}

gui::TDesignForm* WalkFixture::OpenNewPhotoBook(bool logIn) {
  StartClient();
  if (HasFatalFailure()) return nullptr;
  if (logIn) {
    LogIn();
    if (HasFatalFailure()) return nullptr;
  }
  PickCategory(QStringLiteral("照片书"));
  if (HasFatalFailure()) return nullptr;
  return StartDesign(0);
}

gui::TDesignForm* WalkFixture::StartDesign(int card) {
  gui::TGoodListForm* page = CataloguePage();
  // card is an index from 0, so with 2 cards on show, 2 already fails.
  if (!page || card >= page->CardCount()) {
    ADD_FAILURE() << "no product card " << card << " on show";
    return nullptr;
  }
  Shot("product");
  if (!Click(page->Card(card)->DesignButton())) return nullptr;
  // The template and its pictures come from the shop first.
  if (!WaitFor([this] { return DesignPage() != nullptr; }, 2 * kStepMs)) {
    ADD_FAILURE() << "the design step did not open";
    return nullptr;
  }
  gui::TDesignForm* design = DesignPage();
  if (!WaitFor([&] { return ReadPage(*design->Player(), "String(!!window.editorReady)") == "true"; }, kStepMs)) {
    ADD_FAILURE() << "the designer page did not get ready: " << ReadPage(*design->Player(), "window.editorError || ''").toStdString();
    return nullptr;
  }
  Shot("design");
  return design;
}

gui::TLocalGoodsForm* WalkFixture::OpenMyWorks() {
  if (!Click(Window().PanelTTop()->Tab(gui::kTabLocalGoods))) return nullptr;
  if (!WaitFor([this] { return MyWorksPage() != nullptr; })) {
    ADD_FAILURE() << "my works did not open";
    return nullptr;
  }
  Shot("my-works");
  return MyWorksPage();
}

gui::TGoodListForm* WalkFixture::CataloguePage() {
  // qobject_cast gives null when the page is another form, so these accessors double as "is this
  // page open" tests inside WaitFor.
  return client ? qobject_cast<gui::TGoodListForm*>(Window().Page()) : nullptr;
}

gui::TLocalGoodsForm* WalkFixture::MyWorksPage() {
  return client ? qobject_cast<gui::TLocalGoodsForm*>(Window().Page()) : nullptr;
}

gui::TDesignForm* WalkFixture::DesignPage() {
  return client && Window().CurrentStep() == twsDesign ? qobject_cast<gui::TDesignForm*>(Window().Page()) : nullptr;
}

QString WalkFixture::ReadPage(QWebEngineView& view, const QString& script) {
  return EvaluateInPage(view, script).toString();
}

void WalkFixture::Shot(const std::string& step) {
  if (!client) return;
  const std::string name = TestName() + "-" + std::to_string(++shots) + "-" + step;
  SaveShotWhenAsked(Window(), (name + ".png").c_str());
  // A modal dialog on screen is saved as well, with "-dialog" added to the name.
  if (QWidget* modal = QApplication::activeModalWidget()) SaveShotWhenAsked(*modal, (name + "-dialog.png").c_str());
}

std::string WalkFixture::Photo(const std::string& name, int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  // The white rectangle sits at an eighth of each side and spans a third: for 1800×1200 it is at
  // (225, 150), 600×400.
  QPainter(&image).fillRect(width / 8, height / 8, width / 3, height / 3, Qt::white);
  const std::string path = Folder("photos") + name;
  EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
  return path;
}

std::string WalkFixture::Folder(const std::string& relative) {
  // The trailing slash lets callers append file names, e.g. "photos" gives root's photos/ folder.
  const std::string folder = WithTrailingSlash(root->File(relative));
  EXPECT_TRUE(EnsureFolder(folder)) << folder;
  return folder;
}

bool WalkFixture::WaitFor(const std::function<bool()>& done, int ms) {
  // The count of unexpected dialogs is noted first, so the wait ends as soon as a new one shows.
  // The result is done() evaluated once more afterwards.
  const size_t unexpected = dialogs->Unexpected().size();
  gui::RunEventsUntil([&] { return done() || dialogs->Unexpected().size() > unexpected; }, ms);
  return done();
}

}  // namespace albumist::test
