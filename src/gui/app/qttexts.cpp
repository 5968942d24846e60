/*
 * Loads qtbase_zh_CN from Qt's translations folder and installs it on the application.
 */
#include "gui/app/qttexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace albumist::gui {

bool InstallChineseQtTexts(QCoreApplication& app) {
  // Owned by the application, so an installed translator lives as long as the application does.
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace albumist::gui
