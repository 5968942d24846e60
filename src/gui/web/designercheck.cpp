#include "gui/web/designercheck.h"

#include <QFile>
#include <QFileInfo>
#include <QWebEnginePage>

#include "foundation/log.h"
#include "foundation/messageports.h"
#include "gui/web/movieplayer.h"

namespace albumist::gui {
namespace {

// The drawing library is the one the page was built with when its head names it; an empty or
// cut file would leave the designer blank.
bool IsDrawingLibrary(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return file.read(4096).contains("Konva JavaScript Framework");
}

}  // namespace

bool CheckFlashPlayer(const AppContext& app, const QString& programFolder) {
  const QString page = MoviePagePath(programFolder, QStringLiteral("editor.swf"));
  const QString library = QFileInfo(page).absolutePath() + QStringLiteral("/vendor/konva.min.js");
  QString missing;
  if (!QFileInfo(page).isFile())
    missing = page;
  else if (!IsDrawingLibrary(library))
    missing = library;
  if (missing.isEmpty()) {
    // Making a page starts the web engine (once per process); it throws nothing, but a broken
    // installation ends in a page without a profile.
    QWebEnginePage probe;
    if (probe.profile()) return true;
    missing = QStringLiteral("web engine");
  }
  WriteLog(app.log, std::string(kDesignerMissingLog) + "missing " + missing.toStdString());
  ShowWarning(app.ports, kDesignerMissingWarning, kInfoCaption);
  return false;
}

}  // namespace albumist::gui
