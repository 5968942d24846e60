// A photo book from the catalogue to the shop: logged in, 照片书 picked in the shop's pane, a
// design started, three photos imported through the chooser and dragged onto frames with the
// mouse, the title retyped, 加入购物车 pressed on the designer page; then the cart step, and the
// client's own upload manager sends every photo once and the shop accepts the completion
// (SendToCartAndExpectUploaded).
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QWebEngineView>
#include <algorithm>

#include "foundation/textutils.h"
#include "gui/base/clientsession.h"
#include "gui/app/mainwindow.h"
#include "gui/designer/designform.h"
#include "gui/web/movieplayer.h"
#include "gui/web/webpane.h"
#include "gui/dialogs/namedialog.h"
#include "model/workmodel.h"
#include "store/maindata.h"
#include "store/workfiles.h"
#include "store/workinfo.h"
#include "designerpage.h"
#include "shopstate.h"
#include "walkfixture.h"

namespace albumist::test {
namespace {

constexpr int kSlowStepMs = 120000;

using PhotoBookWalk = WalkFixture;

TEST_F(PhotoBookWalk, APhotoBookMadeWithTheMouseGoesToTheCartAndItsPhotosToTheShop) {
  const std::string workName = "海边的夏天";
  const std::vector<std::string> photos = {Photo("sunrise.jpeg", 1600, 1200, QColor(30, 90, 200)),
                                           Photo("forest.png", 1200, 1600, QColor(40, 140, 60)),
                                           Photo("海边的家.jpg", 1600, 1200, QColor(230, 120, 40))};
  gui::TDesignForm* design = OpenNewPhotoBook(true);
  ASSERT_TRUE(design);
  DesignerPage page(*design->Player());
  ASSERT_TRUE(Session().currentWork.Get());
  const std::string workId = Session().currentWork.Get()->workid.Text();

  Dialogs().On<QFileDialog>("photo chooser", [&](QFileDialog& chooser) { ChooseInFileDialog(chooser, photos); });
  ASSERT_TRUE(ClickElement(page.View(), {QStringLiteral("#importPhotos"), {}}));
  ASSERT_TRUE(Dialogs().Finish(kSlowStepMs)) << Dialogs().Report();
  ASSERT_TRUE(WaitFor([&] { return page.PhotoCount() == 3; }, kSlowStepMs)) << page.PhotoCount() << " photos";
  const std::vector<std::string> names = page.PhotoNames();
  Shot("photos-imported");

  // Each photo dragged from the panel onto a frame: the cover's, and both of the first spread.
  ASSERT_TRUE(page.DragPhotoOntoFrame(0, 0));
  ASSERT_TRUE(page.RetypeText(0, QString::fromStdString(workName)));
  Shot("cover");
  ASSERT_TRUE(page.TurnTo(1));
  ASSERT_TRUE(page.DragPhotoOntoFrame(1, 0));
  ASSERT_TRUE(page.DragPhotoOntoFrame(2, 1));
  Shot("spread");

  SendToCartAndExpectUploaded(page, workId, workName, names);
}

}  // namespace
}  // namespace albumist::test
