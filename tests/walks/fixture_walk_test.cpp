// The walks' fixture itself, and the shortest walk to copy from: log in, open the photo books,
// take a screenshot; close the client and start it again, with and without unsent works, and the
// upload manager started from the program folder.
#include <QWebEngineView>

#include "gui/base/clientsession.h"
#include "gui/app/mainwindow.h"
#include "gui/ui/goodlistform.h"
#include "gui/dialogs/loginform.h"
#include "walkfixture.h"

namespace albumist::test {
namespace {

using FixtureWalk = WalkFixture;

TEST_F(FixtureWalk, LogsInOpensThePhotoBooksAndTheNextStartAsksAboutUnsentWorksOnly) {
  StartClient();
  ASSERT_FALSE(HasFatalFailure());
  LogIn();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(Session().LoggedIn());
  EXPECT_TRUE(Session().CurrentUser.has_value());

  PickCategory(QStringLiteral("照片书"));
  ASSERT_FALSE(HasFatalFailure());
  gui::TGoodListForm* page = CataloguePage();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->SelectedTypeId(), 17);
  EXPECT_GT(page->CardCount(), 0);
  Shot("photo-books");

  // Nothing was put in the cart: the next start asks nothing, and starts no upload manager.
  EXPECT_FALSE(NextStartAsksAboutUnsentWorks());
  ASSERT_TRUE(ClientRunning());
  EXPECT_TRUE(Program().RunningManagers().empty());

  // The check tells a question apart from none: with a cart entry not uploaded (recorded as a
  // cart save records it) the next start asks, and asks again while it stays unsent.
  TWorkInfo print(Session().info());
  print.GoodType = 1;
  print.saveBookName = "相片";
  std::string error;
  ASSERT_TRUE(Session().data.SavePrintingLocalCard("9001", "9001", print, error)) << error;
  EXPECT_TRUE(NextStartAsksAboutUnsentWorks(QStringLiteral("否")));
  EXPECT_TRUE(NextStartAsksAboutUnsentWorks(QStringLiteral("否")));
  EXPECT_TRUE(Program().RunningManagers().empty());

  // Yes: the customer logs in and the upload manager starts, from the program folder's own
  // executable (the walk's teardown ends it).
  EXPECT_TRUE(NextStartAsksAboutUnsentWorks(QStringLiteral("是"), [](DialogScript& dialogs) {
    dialogs.On<gui::TLoginForm>("login", [](gui::TLoginForm& form) { FillLoginDialog(form); });
  }));
  EXPECT_TRUE(WaitFor([this] { return Session().LoggedIn() && !Program().RunningManagers().empty(); }))
      << "no upload manager runs from " << Program().Executable();
}

}  // namespace
}  // namespace albumist::test
