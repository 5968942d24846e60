#include "gui/designer/designercheck.h"

#include <QFileInfo>
#include <QWebEnginePage>

#include "app/log.h"
#include "app/messageports.h"
#include "gui/designer/movieplayer.h"

namespace albumist::gui {

bool CheckFlashPlayer(const AppContext& app, const QString& programFolder) {
  const QString page = MoviePagePath(programFolder, QStringLiteral("editor.swf"));
  const QString library = QFileInfo(page).absolutePath() + QStringLiteral("/vendor/konva.min.js");
  QString missing;
  if (!QFileInfo(page).isFile())
    missing = page;
  else if (!QFileInfo(library).isFile())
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
