// A movie page in the real web engine: its call reaches the host and waits for the reply, the
// host's call reaches the page, and the page's pictures come only from the named folders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include "foundation/fileutils.h"
#include "gui/web/localfilescheme.h"
#include "gui/web/movieplayer.h"
#include "guiworld.h"
#include "pagescript.h"
#include "support/tempdir.h"

namespace albumist::test {
namespace {

// A movie that asks the host at start, records what the host calls, and loads two pictures.
constexpr const char* kMoviePage = R"HTML(<!DOCTYPE html><html><body><script>
window.calls = [];
window.albumistMovie = { callFunction: function (request) { window.calls.push(request); } };
albumistHost.flashCall('<invoke name="LoadEditorConfig" returntype="xml"><arguments></arguments></invoke>')
  .then(function (reply) { window.reply = reply; });
function probe(url) {
  return new Promise(function (resolve) {
    var image = new Image();
    image.onload = function () { resolve("loaded"); };
    image.onerror = function () { resolve("refused"); };
    image.src = url;
  });
}
</script></body></html>)HTML";

constexpr const char* kPixelPng =
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\rIDATx\x9c"
    "c\xf8\xff\xff?\0\x05\xfe\x02\xfe\xa7\x35\x81\x84\0\0\0\0IEND\xae\x42\x60\x82";

TEST(MoviePlayer, CallsGoBothWaysAndPicturesComeOnlyFromTheNamedFolders) {
  TempDir dir;
  dir.Write("program/movies/editor/index.html", kMoviePage);
  const std::string png(kPixelPng, 67);
  dir.Write("work/photo.png", png);
  dir.Write("elsewhere/secret.png", png);

  gui::MoviePlayer player;
  std::vector<std::string> requests;
  player.SetFlashCallHandler([&](const std::string& request) {
    requests.push_back(request);
    return std::string("<string><Config><Mode>0</Mode></Config></string>");
  });
  bool loaded = false;
  QObject::connect(&player, &gui::MoviePlayer::MovieLoaded, [&](bool ok) { loaded = ok; });
  QString error;
  ASSERT_TRUE(player.SetMovie(QString::fromStdString(dir.File("program/")), "editor.swf",
                              {QString::fromStdString(dir.File("work"))}, error))
      << error.toStdString();
  ASSERT_TRUE(WaitUntil([&] { return loaded; }));
  ASSERT_TRUE(WaitUntil([&] { return EvaluateInPage(player, "window.reply || ''").toString() != ""; }));
  EXPECT_EQ(EvaluateInPage(player, "window.reply").toString(), "<string><Config><Mode>0</Mode></Config></string>");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].find("LoadEditorConfig"), std::string::npos);

  // A host call whose text holds quotes, backslashes and markup arrives as it was sent.
  const QString call = R"(<invoke name="SaveCallBack" returntype="xml"><arguments><string>C:\a\"b'</string></arguments></invoke>)";
  player.CallFunction(call);
  ASSERT_TRUE(WaitUntil([&] { return EvaluateInPage(player, "String(window.calls.length)").toString() == "1"; }));
  EXPECT_EQ(EvaluateInPage(player, "window.calls[0]").toString(), call);

  const auto probe = [&](const std::string& path) {
    const QString url = gui::LocalFileUrl(QString::fromStdString(path)).toString();
    EvaluateInPage(player, "probe('" + url + "').then(function (r) { window.probed = r; }); ''");
    WaitUntil([&] { return !EvaluateInPage(player, "window.probed || ''").toString().isEmpty(); });
    const QString result = EvaluateInPage(player, "window.probed").toString();
    EvaluateInPage(player, "window.probed = ''; ''");
    return result.toStdString();
  };
  EXPECT_EQ(probe(dir.File("work/photo.png")), "loaded");
  // The text-image reply names its file with a doubled backslash.
  EXPECT_EQ(probe(dir.File("work") + "\\\\photo.png"), "loaded");
  EXPECT_EQ(probe(dir.File("elsewhere/secret.png")), "refused");
  EXPECT_EQ(probe(dir.File("work/../elsewhere/secret.png")), "refused");
  EXPECT_EQ(probe(dir.File("work/missing.png")), "refused");
}

TEST(MoviePlayer, AMissingMoviePageIsReportedWithItsPath) {
  TempDir dir;
  gui::MoviePlayer player;
  QString error;
  EXPECT_FALSE(player.SetMovie(QString::fromStdString(dir.Path()), "Vexa_Printing_Client.swf", {}, error));
  EXPECT_TRUE(error.endsWith("movies/Vexa_Printing_Client/index.html")) << error.toStdString();
}

}  // namespace
}  // namespace albumist::test
