// A work made in the designer, exported through the export dialog, deleted from my works and
// imported from its archive opens again with the same pages and photos.
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWebEngineView>
#include <filesystem>

#include "gui/app/editorbar.h"
#include "gui/app/mainwindow.h"
#include "gui/app/skinbutton.h"
#include "gui/app/titlebar.h"
#include "gui/designer/designform.h"
#include "gui/web/movieplayer.h"
#include "gui/dialogs/exportorderdialog.h"
#include "gui/ui/importdialog.h"
#include "gui/ui/localgoodsform.h"
#include "gui/ui/workcard.h"
#include "model/workmodel.h"
#include "store/workfiles.h"
#include "store/workinfo.h"
#include "guiworld.h"
#include "walkfixture.h"

namespace albumist::test {
namespace {

constexpr int kSlowStepMs = 120000;

// What a work folder's document holds: its page count and the photos its frames show, in order.
struct WorkFacts {
  size_t pages = 0;
  std::vector<std::string> photos;
};

WorkFacts FactsOfFolder(const std::string& workFolder) {
  TBook book;
  std::string error;
  EXPECT_TRUE(ReadBookXml(workFolder, book, error)) << workFolder << ": " << error;
  return {book.Pages.size(), PhotoSourcesOf(book)};
}

int CardOf(const gui::TLocalGoodsForm& page, const std::string& name) {
  for (size_t i = 0; i < page.Works().size(); ++i)
    if (page.Works()[i].saveName == name) return static_cast<int>(i);
  return -1;
}

class ExportImportWalk : public WalkFixture {
 protected:
  // The same facts as the designer page shows the work, read through its test hook.
  static WorkFacts FactsOfPage(QWebEngineView& page) {
    WorkFacts facts;
    facts.pages = ReadPage(page, "String(editorTest.state().pages)").toULongLong();
    const QString names = ReadPage(
        page,
        "(function () { var seen = [], m, re = /<PhotoSrc>([^<]+)<\\/PhotoSrc>/g, xml = editorTest.book();"
        "  while ((m = re.exec(xml))) if (seen.indexOf(m[1]) < 0) seen.push(m[1]);"
        "  return seen.join('|'); })()");
    for (const QString& name : names.split(QLatin1Char('|'), Qt::SkipEmptyParts)) facts.photos.push_back(name.toStdString());
    return facts;
  }

  // "返回首页" from the design step; a question about saving (there should be none, the work
  // was just saved) is answered No.
  void LeaveDesign() {
    Dialogs().AnswerIfAsked(QStringLiteral("保存作品?"), QStringLiteral("否"));
    ASSERT_TRUE(Click(Window().PanelMenu()->BackButton()));
    ASSERT_TRUE(Dialogs().Finish()) << Dialogs().Report();
    ASSERT_TRUE(WaitFor([this] { return CataloguePage() != nullptr; })) << "the catalogue did not come back";
  }
};

TEST_F(ExportImportWalk, AnExportedWorkDeletedAndImportedAgainOpensWithTheSamePagesAndPhotos) {
  const std::string workName = "海边的夏天";
  const std::string importedName = "海边的夏天（导入）";
  const std::vector<std::string> photos = {Photo("海边.jpg", 1600, 1200, QColor(30, 90, 200)),
                                           Photo("sunset.jpeg", 1200, 1600, QColor(230, 120, 40)),
                                           Photo("forest.png", 1400, 1000, QColor(40, 140, 60))};
  const std::string exportFolder = Folder("exports");
  gui::TDesignForm* design = OpenNewPhotoBook(true);
  ASSERT_TRUE(design);
  QWebEngineView& page = *design->Player();

  // Photos through the real chooser, then the page's own button fills frames with them.
  Dialogs().On<QFileDialog>("photo chooser", [&](QFileDialog& chooser) { ChooseInFileDialog(chooser, photos); });
  ASSERT_TRUE(ClickElement(page, {QStringLiteral("#importPhotos"), {}}));
  ASSERT_TRUE(Dialogs().Finish(kSlowStepMs)) << Dialogs().Report();
  ASSERT_TRUE(WaitFor([&] { return ReadPage(page, "String(editorTest.state().photos)") == "3"; }, kSlowStepMs))
      << ReadPage(page, "JSON.stringify(editorTest.state())").toStdString();
  ASSERT_TRUE(ClickElement(page, {QStringLiteral("#autoFill"), {}}));
  ASSERT_TRUE(WaitFor([&] { return FactsOfPage(page).photos.size() == 3; })) << "the frames were not filled";
  Shot("photos-placed");
  const WorkFacts designed = FactsOfPage(page);
  ASSERT_EQ(designed.photos.size(), 3u);

  // The export: order dialog, target folder, the save's question about empty frames if the
  // template has more frames than photos, and its notice. The member name is the logged-in
  // customer's.
  ExportThroughDialog(QStringLiteral("WALK/EXPORT:1"), workName, exportFolder, [](gui::TExportSaveForm& form) {
    EXPECT_EQ(form.EditUserInfo->text().toStdString(), kDemoUser);
  });
  ASSERT_FALSE(HasFatalFailure());
  // The order number names the archive, without the characters a file name cannot hold.
  const std::string archive = exportFolder + "WALKEXPORT1.zip";
  ASSERT_TRUE(std::filesystem::is_regular_file(archive)) << archive;
  ASSERT_TRUE(Session().currentWork.Get());
  const std::string exportedId = Session().currentWork.Get()->workid.Text();
  const WorkFacts exported = FactsOfFolder(Session().currentWork.Get()->userWorkRoot);
  EXPECT_EQ(exported.pages, designed.pages);
  EXPECT_EQ(exported.photos, designed.photos);
  LeaveDesign();
  ASSERT_FALSE(HasFatalFailure());

  // Deleted from my works: card, row and folder go.
  gui::TLocalGoodsForm* works = OpenMyWorks();
  ASSERT_TRUE(works);
  const int card = CardOf(*works, workName);
  ASSERT_GE(card, 0) << "the exported work is not listed";
  EXPECT_EQ(works->Works()[card].WorkId, exportedId);
  Dialogs().Answer(QString::fromStdString("确定删除作品[" + workName + "]吗?"), QStringLiteral("是"));
  ASSERT_TRUE(Click(works->Card(card)->Image1));
  ASSERT_TRUE(Dialogs().Finish()) << Dialogs().Report();
  EXPECT_EQ(CardOf(*works, workName), -1);
  EXPECT_FALSE(std::filesystem::exists(WorkId::Parse(exportedId)->Folder(Session().info())));
  Shot("deleted");

  // Imported from the archive under a new name, through the import dialog and its chooser.
  Dialogs()
      .On<gui::TImportWorkForm>("import",
                                [&](gui::TImportWorkForm& form) {
                                  ReplaceText(form.EditWorkName, QString::fromStdString(importedName));
                                  Click(form.ButtonBrowse);
                                  EXPECT_EQ(form.EditArchive->text().toStdString(), archive);
                                  Click(form.ButtonConfirm);
                                })
      .On<QFileDialog>("archive chooser", [&](QFileDialog& chooser) { ChooseInFileDialog(chooser, {archive}); });
  ASSERT_TRUE(Click(works->Image2));
  ASSERT_TRUE(Dialogs().Finish(kSlowStepMs)) << Dialogs().Report();
  const int imported = CardOf(*works, importedName);
  ASSERT_GE(imported, 0) << "the imported work is not listed";
  const std::string importedId = works->Works()[imported].WorkId;
  EXPECT_NE(importedId, exportedId);
  Shot("imported");

  // Continued: the designer shows the same pages and photos, and has the photos at hand.
  ASSERT_TRUE(Click(works->Card(imported)->ImageContinue));
  ASSERT_TRUE(WaitFor([this] { return DesignPage() != nullptr; }, kSlowStepMs)) << "the imported work did not open";
  QWebEngineView& reopened = *DesignPage()->Player();
  ASSERT_TRUE(WaitFor([&] { return ReadPage(reopened, "String(!!window.editorReady)") == "true"; }, kSlowStepMs));
  Shot("imported-opened");
  const WorkFacts inFolder = FactsOfFolder(WorkId::Parse(importedId)->Folder(Session().info()));
  EXPECT_EQ(inFolder.pages, exported.pages);
  EXPECT_EQ(inFolder.photos, exported.photos);
  const WorkFacts onPage = FactsOfPage(reopened);
  EXPECT_EQ(onPage.pages, exported.pages);
  EXPECT_EQ(onPage.photos, exported.photos);
  for (const std::string& photo : exported.photos)
    EXPECT_TRUE(std::filesystem::is_regular_file(WorkId::Parse(importedId)->Folder(Session().info()) + "Default/" + photo)) << photo;
  // The photo panel shows each photo's picture, as it did before the export.
  const QString pictures =
      "(function () { var all = document.querySelectorAll('#photoList img');"
      // A tile gets its picture once its small copy is made, or is marked as unreadable.
      "  for (var i = 0; i < all.length; i++) if (!(all[i].getAttribute('src') || all[i].parentNode.classList.contains('unreadable'))"
      "      || !all[i].complete) return '';"
      "  return Array.prototype.map.call(all, function (i) { return i.naturalWidth > 0 ? 'shown' : 'broken:' + "
      "i.getAttribute('src'); }).join('|'); })()";
  QString shown;
  ASSERT_TRUE(WaitFor([&] { return !(shown = ReadPage(reopened, pictures)).isEmpty(); }));
  EXPECT_EQ(shown.toStdString(), "shown|shown|shown");
  LeaveDesign();
}

}  // namespace
}  // namespace albumist::test
