#pragma once
// The walks' world: the demo shop as a process with a data folder of its own, a client program
// folder of the walk's own below the build folder (see programfolder.h), and the real design
// client started there the way main starts it, driven with real input only.
//
// Every modal dialog goes through Dialogs(): expect it before the input that opens it, then
// Finish(). A dialog nobody expected fails the walk. Steps take a screenshot of the main window
// (and of each dialog as it is answered) when ALBUMIST_SHOTS_DIR is set.
//
//   TEST_F(WalkFixture, Example) {
//     StartClient();
//     LogIn();
//     PickCategory("照片书");
//     gui::TDesignForm* design = StartDesign(0);
//     ASSERT_TRUE(design);
//     Dialogs().On<QFileDialog>("photo chooser", [&](QFileDialog& d) { ChooseInFileDialog(d, {Photo("a.jpg")}); });
//     ASSERT_TRUE(ClickElement(*design->Player(), {"#importPhotos"}));
//     ASSERT_TRUE(Dialogs().Finish()) << Dialogs().Report();
//     ...
//     EXPECT_FALSE(NextStartAsksAboutUnsentWorks());
//   }
#include <gtest/gtest.h>

#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dialogscript.h"
#include "pageinput.h"
#include "programfolder.h"
#include "realinput.h"
#include "support/shopprocess.h"
#include "support/tempdir.h"

class QWebEngineView;

namespace albumist {
class AppContext;
namespace gui {
struct ClientSession;
struct DesignClient;
class TDesignForm;
class TExportSaveForm;
class TGoodListForm;
class TLocalGoodsForm;
class TLoginForm;
class TMainForm;
}  // namespace gui
}  // namespace albumist

namespace albumist::test {

class DesignerPage;

inline constexpr const char* kUnsentWorksQuestion = "有作品未上传完成，是否打开上传任务列表？";

class WalkFixture : public ::testing::Test {
 protected:
  WalkFixture();
  ~WalkFixture() override;
  // The shop and the program folder pointed at it; the client is not started yet.
  void SetUp() override;
  // Ends the client as it stands (no questions), the upload managers of the program folder and
  // the shop; fails the walk for dialogs that came unasked or never came.
  void TearDown() override;

  // ---- the client
  // Starts the client on the program folder as main does and shows its main window; returns when
  // the catalogue page is up (on a first start, when the shop's catalogue has been downloaded and
  // its notice answered).
  void StartClient();
  // Closes the main window as the customer does (the title bar's close button; "确定退出吗？"
  // answered 是 unless the design step is open, whose own questions the walk expects) and ends
  // the client.
  void CloseClient();
  // The next start: closes the client, starts it again on the same program folder, and tells
  // whether its start-up check asked kUnsentWorksQuestion, which is answered with `answer`.
  // `then` expects the dialogs that answer brings (the login dialog after 是, for instance).
  bool NextStartAsksAboutUnsentWorks(const QString& answer = QStringLiteral("否"),
                                     const std::function<void(DialogScript&)>& then = {});
  bool ClientRunning() const { return client != nullptr; }
  gui::TMainForm& Window();
  gui::ClientSession& Session();

  // ---- steps every walk takes
  // Logs the demo account in through the login dialog with real input. The login bar is hidden
  // in this edition; the dialog is opened by the main window's login action, which is what the
  // client runs when a step needs a login.
  void LogIn();
  // Fills and confirms a login dialog that a step brought up (expect it in Dialogs()).
  static void FillLoginDialog(gui::TLoginForm& form);
  // Clicks the category in the shop's pane of the catalogue page; returns when the page has
  // reacted (its products shown, or photo printing requested).
  void PickCategory(const QString& name);
  // Clicks "开始设计" on a product card of the catalogue page; returns the design window once
  // its designer page is ready (nullptr and a failure when it does not come).
  gui::TDesignForm* StartDesign(int card = 0);
  // The opening of every photo-book walk: the client started, the demo account logged in when
  // `logIn`, 照片书 picked and the first product's design started. The design window, or nullptr
  // after a failure.
  gui::TDesignForm* OpenNewPhotoBook(bool logIn);
  // 加入购物车 on the designer page (the work named `workName`), then the cart step: the shop's
  // cart page lists the work, the shop holds it with every photo of `names`, and the client's
  // own upload manager sends each of them once.
  void SendToCartAndExpectUploaded(DesignerPage& page, const std::string& workId, const std::string& workName,
                                   const std::vector<std::string>& names);
  // 导出作品 in the design window: the order dialog gets `orderNo` (and `workName` where given;
  // `look` sees the dialog first), the folder chooser `folder`, and the save it asks for goes on.
  void ExportThroughDialog(const QString& orderNo, const std::optional<std::string>& workName, const std::string& folder,
                           const std::function<void(gui::TExportSaveForm&)>& look = nullptr);
  // Clicks the "我的作品" tab; returns the page once it is up.
  gui::TLocalGoodsForm* OpenMyWorks();
  // The open page of that kind, or nullptr.
  gui::TGoodListForm* CataloguePage();
  gui::TLocalGoodsForm* MyWorksPage();
  gui::TDesignForm* DesignPage();
  // A script's value in a page, as text (for reading state through a page's test hook).
  static QString ReadPage(QWebEngineView& view, const QString& script);

  // ---- records
  // A screenshot of the main window (and of the modal dialog on top of it) when asked.
  void Shot(const std::string& step);
  // A photo of one colour with a white block (format by the name's suffix) in the walk's
  // photos folder; its path.
  std::string Photo(const std::string& name, int width = 1600, int height = 1200, QColor colour = QColor(40, 110, 200));
  // A folder of the walk (made), with a trailing "/".
  std::string Folder(const std::string& relative);

  DialogScript& Dialogs() { return *dialogs; }
  ShopProcess& Shop() { return *shop; }
  ClientProgramFolder& Program() { return *program; }

  // Runs the event loop until `done` holds; false after `ms`, or at once when a dialog came that
  // nobody expected (the walk has gone astray).
  bool WaitFor(const std::function<bool()>& done, int ms = 30000);

 private:
  // The client made as main makes it (its start-up check armed), not yet shown.
  void Launch();
  void ShowAndWait();

  std::unique_ptr<TempDir> root;
  std::unique_ptr<ShopProcess> shop;
  std::unique_ptr<ClientProgramFolder> program;
  std::unique_ptr<DialogScript> dialogs;
  std::unique_ptr<AppContext> context;
  std::unique_ptr<gui::DesignClient> client;
  int shots = 0;
};

}  // namespace albumist::test
