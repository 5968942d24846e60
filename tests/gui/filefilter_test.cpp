// The designers' file filters as Qt's chooser reads them, and what the chooser then lists.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>

#include "gui/base/filefilter.h"
#include "guiworld.h"

namespace albumist::test {
namespace {

TEST(QtNameFilter, DesignerFiltersBecomeQtFiltersWithUpperCasePatterns) {
  struct Case {
    std::string filter;
    QString expected;
  } cases[] = {
      {"jpg图片|*.jpg;*.jpeg", "jpg图片 (*.jpg *.jpeg *.JPG *.JPEG)"},
      {"jpg/png图片|*.jpg;*.jpeg;*.png", "jpg/png图片 (*.jpg *.jpeg *.png *.JPG *.JPEG *.PNG)"},
      {"照片|*.jpg;;*.JPG|全部|*", "照片 (*.jpg *.JPG);;全部 (*)"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(gui::QtNameFilter(c.filter), c.expected) << c.filter;
}

// The chooser itself over a folder of photos: what it offers, and what it greys out.
TEST(QtNameFilter, TheChooserOffersThePhotosWhateverTheirLetterCase) {
  TempDir dir;
  for (const char* name : {"a.jpg", "B.JPG", "c.jpeg", "d.png", "e.txt"}) dir.Write(name, "x");
  const auto offered = [&](const QString& filter) {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(filter);
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    auto* files = list ? qobject_cast<QFileSystemModel*>(list->model()) : nullptr;
    if (!files) return QStringList{"no list"};
    // Every file listed, the ones the filter refuses greyed out: then the listing is complete
    // once all five are there.
    files->setNameFilterDisables(true);
    dialog.setDirectory(QString::fromStdString(dir.Path()));
    EXPECT_TRUE(WaitUntil([&] { return list->model()->rowCount(list->rootIndex()) == 5; }));
    QStringList names;
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
      const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
      if (list->model()->flags(index) & Qt::ItemIsEnabled) names << index.data().toString();
    }
    names.sort();
    return names;
  };
  EXPECT_EQ(offered(gui::QtNameFilter("jpg图片|*.jpg;*.jpeg")), (QStringList{"B.JPG", "a.jpg", "c.jpeg"}));
  EXPECT_EQ(offered(gui::QtNameFilter("jpg/png图片|*.jpg;*.jpeg;*.png")), (QStringList{"B.JPG", "a.jpg", "c.jpeg", "d.png"}));
  EXPECT_TRUE(offered("jpg图片|*.jpg;*.jpeg").isEmpty()) << "the designers' own form offers nothing";
}

}  // namespace
}  // namespace albumist::test
