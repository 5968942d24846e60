// A save the host starts (the cart, or Yes to "保存作品?" on leaving) with a photo placed that
// prints too coarsely: the page asks the customer as its own buttons do, and "返回修改" ends the
// host's save at once with nothing written, the window usable and, when leaving, kept open.
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>
#include <QWebEngineView>

#include "designpagetest.h"
#include "gui/designer/designform.h"
#include "store/workfiles.h"
#include "walks/designerpage.h"
#include "walks/pageinput.h"

namespace albumist::test {
namespace {

// The designer answers a question at once; what the close would wait for without its answer.
constexpr int kNoLongWaitMs = 15000;

class HostSave : public DesignPageTest {
 protected:
  void SetUp() override {
    DesignPageTest::SetUp();
    if (HasFatalFailure()) return;
    form->dialogs.choosePhotos = [this](const std::string&) {
      return std::vector<std::string>{Photo("小图.jpeg", 160, 120, Qt::darkGreen)};
    };
    // The customer places a photo far too small for its frame.
    ASSERT_TRUE(ClickElement(View(), {"#importPhotos", {}}));
    ASSERT_TRUE(WaitFor([&] { return page->PhotoCount() == 1; }, 30000));
    ASSERT_TRUE(page->TurnTo(1));
    ASSERT_TRUE(page->DragPhotoOntoFrame(0, 0));
    ASSERT_TRUE(WaitFor([&] { return page->Read("String(editorTest.editing().lowResolution)") == "1"; }));
  }

  bool QualityAsked() {
    return WaitFor([&] { return page->Read("String(!document.getElementById('qualityDialog').hidden)") == "true"; },
                   20000);
  }
  bool ProgressShown() const {
    const auto* progress = form->findChild<QProgressDialog*>(QStringLiteral("TprogressForm"));
    return progress && progress->isVisible();
  }
  // Nothing of the work went to its folder or the cart.
  void ExpectNothingSaved() {
    EXPECT_FALSE(FileExists(workFolder + kBookFileName));
    std::vector<CardRow> cards;
    std::string error;
    ASSERT_TRUE(data->ListCards(CardSelection::All, cards, error)) << error;
    EXPECT_TRUE(cards.empty());
    EXPECT_TRUE(infos.empty() && warnings.empty()) << "going back is no failure";
  }
};

TEST_F(HostSave, ACartTheCustomerTurnsBackFromSavesNothingAndTheWindowGoesOn) {
  LogInDemoAccount();
  QElapsedTimer elapsed;
  elapsed.start();
  // The design window's cart action, as the main window's cart button calls it (this client's
  // editor bar shows no cart button: the page has its own).
  form->AddToCart();
  ASSERT_TRUE(QualityAsked());
  EXPECT_TRUE(page->Read("document.getElementById('qualityText').textContent").startsWith("1 张照片像素不足"));
  EXPECT_FALSE(ProgressShown()) << "nothing covers the page's question";
  ASSERT_TRUE(ClickElement(View(), {"#qualityBack", {}}));
  ASSERT_TRUE(WaitFor([&] { return form->Session()->SaveWasCancelled(); }, kNoLongWaitMs));
  EXPECT_LT(elapsed.elapsed(), kNoLongWaitMs);
  EXPECT_FALSE(form->Session()->AwaitingWork());
  EXPECT_FALSE(ProgressShown());
  WaitFor([] { return false; }, 500);
  ExpectNothingSaved();

  // The customer goes on editing: a click selects the placed photo.
  ASSERT_TRUE(ClickInView(View(), page->Middle("photo", 0).value_or(QPoint())));
  EXPECT_TRUE(WaitFor([&] { return page->Read("String(editorTest.editing().selected.length)") == "1"; }));
}

TEST_F(HostSave, LeavingWithASaveTheCustomerTurnsBackFromKeepsTheWindowAtOnce) {
  answers.push_back(true);  // "保存作品?"
  bool turnedBack = false;
  // The page asks while the close waits for the work.
  QTimer::singleShot(0, form.get(), [&] { turnedBack = QualityAsked() && ClickElement(View(), {"#qualityBack", {}}); });
  QElapsedTimer elapsed;
  elapsed.start();
  EXPECT_FALSE(form->CheckCanClose()) << "the customer chose to go on editing";
  EXPECT_TRUE(turnedBack);
  EXPECT_LT(elapsed.elapsed(), kNoLongWaitMs) << "no wait for an answer that will not come";
  EXPECT_FALSE(form->SaveAnswerMissed());
  EXPECT_EQ(questions, std::vector<std::string>{"保存作品?"});
  ExpectNothingSaved();
}

}  // namespace
}  // namespace albumist::test
