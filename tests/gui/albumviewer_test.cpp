// The electronic album as a customer opens it: the album the client writes, shown by its viewer
// page in a browser from the folder itself, cover alone, facing pages, back cover alone.
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QUrl>
#include <QWebEngineView>
#include <filesystem>

#include "designer/albumwriter.h"
#include "guiworld.h"
#include "pagescript.h"
#include "walks/pageinput.h"

namespace albumist::test {
namespace {

// A spread of two colours as the designer sends it: Base64 of its PNG.
std::string SpreadPicture(QColor left, QColor right) {
  QImage image(400, 200, QImage::Format_RGB32);
  image.fill(left);
  for (int y = 0; y < image.height(); ++y)
    for (int x = image.width() / 2; x < image.width(); ++x) image.setPixelColor(x, y, right);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png.toBase64().toStdString();
}

class AlbumViewerTest : public GuiWorld {
 protected:
  static QString Evaluate(QWebEngineView& view, const QString& script) { return EvaluateInPage(view, script).toString(); }
  // What the viewer shows now: the position and the pictures' names, each only when it loaded.
  static QString Shown(QWebEngineView& view) {
    return Evaluate(view,
                    "document.getElementById('where').textContent + ' ' + Array.from(document.querySelectorAll('#spread "
                    "img')).map(i => i.complete && i.naturalWidth > 0 ? i.alt : '(broken ' + i.alt + ')').join(',')");
  }
};

TEST_F(AlbumViewerTest, AWrittenPhotoBookAlbumShowsItsPagesInReadingOrder) {
  // The viewer the client ships beside its executable.
  const std::string viewer = QCoreApplication::applicationDirPath().toStdString() + "/" + kAlbumViewerFolder;
  ASSERT_TRUE(std::filesystem::exists(viewer + "index.html")) << viewer;
  std::filesystem::copy(viewer, dir.File("client/") + kAlbumViewerFolder, std::filesystem::copy_options::recursive);

  AlbumRequest request;
  request.chosenFolder = dir.File("albums");
  request.saveName = R"(我们的"夏天" </script>)";
  request.bookType = 117;
  request.base64ImgList = SpreadPicture(Qt::red, Qt::blue) + ";" + SpreadPicture(Qt::green, Qt::yellow) + ";" +
                          SpreadPicture(Qt::cyan, Qt::magenta);
  std::string folder, error;
  ASSERT_TRUE(SaveElectronicAlbum(app->config, app->log, request, folder, error)) << error;

  QWebEngineView view;
  view.resize(1000, 700);
  view.show();
  view.load(QUrl::fromLocalFile(QString::fromStdString(folder + "index.html")));
  ASSERT_TRUE(WaitFor([&] { return Shown(view) == "1 / 4 封面.jpg"; }, 20000)) << Shown(view).toStdString();
  EXPECT_EQ(Evaluate(view, "document.getElementById('title').textContent").toStdString(), request.saveName)
      << "the title is text, quotes and tags included";

  const QStringList expected = {"2 / 4 1.jpg,2.jpg", "3 / 4 3.jpg,4.jpg", "4 / 4 封底.jpg"};
  for (const QString& spread : expected) {
    ASSERT_TRUE(ClickElement(view, {"#next:not([disabled])", {}}));
    EXPECT_TRUE(WaitFor([&] { return Shown(view) == spread; })) << Shown(view).toStdString();
    if (spread.startsWith("2 /")) SaveShotWhenAsked(view, "album-spread.png");
  }
  EXPECT_EQ(Evaluate(view, "String(document.getElementById('next').disabled)"), "true");
}

}  // namespace
}  // namespace albumist::test
