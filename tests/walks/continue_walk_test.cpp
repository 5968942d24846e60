// A saved photo book continued from 我的作品: a photo moved in its frame, "返回首页" asks to save
// and the answer 是 puts the move into "book.xml"; a change made after a save is asked about
// again when the customer leaves, and a work left as it was saved is not.
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QWebEngineView>
#include <algorithm>

#include "gui/base/clientsession.h"
#include "gui/app/mainwindow.h"
#include "gui/app/skinbutton.h"
#include "gui/app/titlebar.h"
#include "gui/designer/designform.h"
#include "gui/web/movieplayer.h"
#include "gui/ui/localgoodsform.h"
#include "gui/dialogs/namedialog.h"
#include "gui/ui/workcard.h"
#include "model/workmodel.h"
#include "store/workfiles.h"
#include "store/workinfo.h"
#include "designerpage.h"
#include "walkfixture.h"

namespace albumist::test {
namespace {

constexpr int kSlowStepMs = 120000;
const QPoint kMoveDown(0, 30), kMoveUp(0, -30);

class ContinueWalk : public WalkFixture {
 protected:
  // Where the photo of the first spread's first frame shows its top edge, as "book.xml" has it.
  double SavedCut() {
    TBook book;
    std::string error;
    EXPECT_TRUE(ReadBookXml(WorkId::Parse(workId)->Folder(Session().info()), book, error)) << error;
    return book.Pages.size() > 1 && !book.Pages[1].Photos.empty() ? book.Pages[1].Photos[0].cutY : -1;
  }
  static double CutOnPage(DesignerPage& page) {
    const auto book = page.Book();
    return book->Pages.size() > 1 && !book->Pages[1].Photos.empty() ? book->Pages[1].Photos[0].cutY : -1;
  }
  // The name dialog of a save, confirmed with the name it proposes; the question about empty
  // frames, if asked, answered 是; the notice closed.
  void ExpectSave() {
    Dialogs()
        .On<gui::TEditSaveNameForm>("name dialog", [](gui::TEditSaveNameForm& form) { Click(form.Image1); })
        .AnswerIfAsked(QStringLiteral("是否继续?"), QStringLiteral("是"))
        .Answer(QStringLiteral("保存成功"), QStringLiteral("确定"));
  }
  // "返回首页" with the dialogs the walk expects for it, back on the catalogue.
  void LeaveDesign() {
    ASSERT_TRUE(Click(Window().PanelMenu()->BackButton()));
    ASSERT_TRUE(Dialogs().Finish(kSlowStepMs)) << Dialogs().Report();
    ASSERT_TRUE(WaitFor([this] { return CataloguePage() != nullptr; })) << "the catalogue did not come back";
  }
  // The work opened from 我的作品 with its first spread on show.
  std::unique_ptr<DesignerPage> Continue() {
    gui::TLocalGoodsForm* works = OpenMyWorks();
    if (!works) return nullptr;
    const auto& rows = works->Works();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const LocalGoodRow& r) { return r.WorkId == workId; });
    if (row == rows.end()) {
      ADD_FAILURE() << "the work is not in my works";
      return nullptr;
    }
    if (!Click(works->Card(static_cast<size_t>(row - rows.begin()))->ImageContinue) ||
        !WaitFor([this] { return DesignPage() != nullptr; }, kSlowStepMs)) {
      ADD_FAILURE() << "the work did not open";
      return nullptr;
    }
    auto page = std::make_unique<DesignerPage>(*DesignPage()->Player());
    if (!WaitFor([&] { return page->Read("String(!!window.editorReady)") == "true"; }) || !page->TurnTo(1)) return nullptr;
    Shot("continued");
    return page;
  }

  std::string workId;
};

TEST_F(ContinueWalk, AChangeIsAskedAboutWhenLeavingAndAYesPutsItIntoTheWork) {
  // A new photo book with an upright photo in the first spread's wide frame, saved with the
  // page's 保存, and left unchanged: no question.
  gui::TDesignForm* design = OpenNewPhotoBook(false);
  ASSERT_TRUE(design);
  ASSERT_TRUE(Session().currentWork.Get());
  workId = Session().currentWork.Get()->workid.Text();
  {
    DesignerPage page(*design->Player());
    Dialogs().On<QFileDialog>("photo chooser", [&](QFileDialog& chooser) {
      ChooseInFileDialog(chooser, {Photo("站着的人.jpg", 1200, 1600, QColor(120, 60, 160))});
    });
    ASSERT_TRUE(ClickElement(page.View(), {QStringLiteral("#importPhotos"), {}}));
    ASSERT_TRUE(Dialogs().Finish(kSlowStepMs)) << Dialogs().Report();
    ASSERT_TRUE(WaitFor([&] { return page.PhotoCount() == 1; }, kSlowStepMs));
    ASSERT_TRUE(page.TurnTo(1));
    ASSERT_TRUE(page.DragPhotoOntoFrame(0, 0));
    ExpectSave();
    ASSERT_TRUE(ClickElement(page.View(), {QStringLiteral("#saveWork"), {}}));
    ASSERT_TRUE(Dialogs().Finish(kSlowStepMs)) << Dialogs().Report();
    EXPECT_DOUBLE_EQ(SavedCut(), CutOnPage(page));
  }
  LeaveDesign();
  ASSERT_FALSE(HasFatalFailure());
  const double placed = SavedCut();

  // Continued: the photo moved; leaving asks, 是 saves the move.
  {
    std::unique_ptr<DesignerPage> page = Continue();
    ASSERT_TRUE(page);
    // The photo landed showing its bright corner near its top edge: there is room to move it up.
    ASSERT_TRUE(page->MovePhotoInFrame(0, kMoveUp));
    ASSERT_TRUE(WaitFor([&] { return CutOnPage(*page) > placed + 10; })) << "the photo did not move in its frame";
    Shot("moved");
    const double moved = CutOnPage(*page);
    Dialogs().Answer(QStringLiteral("保存作品?"), QStringLiteral("是"));
    ExpectSave();
    LeaveDesign();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_DOUBLE_EQ(SavedCut(), moved) << "the move is in book.xml";
  }
  const double savedOnLeaving = SavedCut();

  // Continued again: saved with 保存, then moved back down: leaving asks again, and 否 keeps the
  // work as it was saved.
  {
    std::unique_ptr<DesignerPage> page = Continue();
    ASSERT_TRUE(page);
    ExpectSave();
    ASSERT_TRUE(ClickElement(page->View(), {QStringLiteral("#saveWork"), {}}));
    ASSERT_TRUE(Dialogs().Finish(kSlowStepMs)) << Dialogs().Report();
    ASSERT_TRUE(page->MovePhotoInFrame(0, kMoveDown));
    ASSERT_TRUE(WaitFor([&] { return CutOnPage(*page) < savedOnLeaving - 10; }));
    Dialogs().Answer(QStringLiteral("保存作品?"), QStringLiteral("否"));
    LeaveDesign();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_DOUBLE_EQ(SavedCut(), savedOnLeaving) << "the last move was not saved";
  }
}

}  // namespace
}  // namespace albumist::test
