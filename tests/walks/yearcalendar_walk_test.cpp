// A year calendar from the catalogue to the shop: 年历 picked in the shop's pane, its design
// started, the sheet's twelve months laid out from next month, the first month moved a month
// on with the mouse, a photo imported and dragged into the middle frame, 加入购物车; then the
// cart step, and the client's own upload manager sends the photo (SendToCartAndExpectUploaded).
#include <QDate>
#include <QFileDialog>
#include <QWebEngineView>

#include "gui/designer/designform.h"
#include "gui/web/movieplayer.h"
#include "model/workmodel.h"
#include "store/workinfo.h"
#include "gui/base/clientsession.h"
#include "designerpage.h"
#include "walkfixture.h"
#include "walks/pageinput.h"

namespace albumist::test {
namespace {

constexpr int kSlowStepMs = 120000;

using YearCalendarWalk = WalkFixture;

// The month titles the sheet shows, in its order.
std::vector<std::string> MonthTitles(DesignerPage& page) {
  std::vector<std::string> titles;
  const auto book = page.Book();
  if (book->Pages.empty()) return titles;
  for (const PText& t : book->Pages[0].Texts)
    if (t.isLocked && t.Text.size() >= 4 && t.Text.size() <= 13 && t.Text.substr(t.Text.size() - 3) == "月" &&
        std::isdigit(static_cast<unsigned char>(t.Text[0])))
      titles.push_back(t.Text);
  return titles;
}

std::string Title(QDate month, bool withYear) {
  return (withYear ? std::to_string(month.year()) + "年" : "") + std::to_string(month.month()) + "月";
}

TEST_F(YearCalendarWalk, AYearCalendarLaidOutFromTheChosenMonthGoesToTheCartAndItsPhotoToTheShop) {
  const std::string workName = "我们家的一年";
  const std::vector<std::string> photos = {Photo("全家福.jpg", 1600, 2000, QColor(200, 60, 40))};
  StartClient();
  ASSERT_FALSE(HasFatalFailure());
  LogIn();
  ASSERT_FALSE(HasFatalFailure());
  PickCategory(QStringLiteral("年历"));
  ASSERT_FALSE(HasFatalFailure());
  gui::TDesignForm* design = StartDesign(0);
  ASSERT_TRUE(design);
  DesignerPage page(*design->Player());
  const std::string workId = Session().currentWork.Get()->workid.Text();

  // Twelve months from next month on; a click on › starts them a month later.
  const QDate next = QDate::currentDate().addMonths(1);
  ASSERT_TRUE(WaitFor([&] { return MonthTitles(page).size() == 12; }, kSlowStepMs));
  EXPECT_EQ(MonthTitles(page).front(), Title(next, false));
  ASSERT_TRUE(ClickElement(page.View(), {QStringLiteral("#calendarLater"), {}}));
  const QDate later = next.addMonths(1);
  ASSERT_TRUE(WaitFor([&] { return !MonthTitles(page).empty() && MonthTitles(page).front() == Title(later, false); }, kSlowStepMs))
      << (MonthTitles(page).empty() ? "no months" : MonthTitles(page).front());
  EXPECT_EQ(MonthTitles(page).back(), Title(later.addMonths(11), later.addMonths(11).year() != later.year()));
  Shot("year-calendar");

  Dialogs().On<QFileDialog>("photo chooser", [&](QFileDialog& chooser) { ChooseInFileDialog(chooser, photos); });
  ASSERT_TRUE(ClickElement(page.View(), {QStringLiteral("#importPhotos"), {}}));
  ASSERT_TRUE(Dialogs().Finish(kSlowStepMs)) << Dialogs().Report();
  ASSERT_TRUE(WaitFor([&] { return page.PhotoCount() == 1; }, kSlowStepMs));
  ASSERT_TRUE(page.DragPhotoOntoFrame(0, 0));
  EXPECT_EQ(MonthTitles(page).size(), 12u) << "the photo leaves the months as they are";
  Shot("year-calendar-photo");

  SendToCartAndExpectUploaded(page, workId, workName, page.PhotoNames());
}

}  // namespace
}  // namespace albumist::test
