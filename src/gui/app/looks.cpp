/*
 * Sets the application's look once at start. It picks a font family with Simplified Chinese glyphs
 * from a fixed preference list, or else the first such family installed. It also joins the .qss
 * files of the program folder's style subfolder into one stylesheet. ApplyLooks applies both.
 */
#include "gui/app/looks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>

namespace albumist::gui {

namespace {
constexpr const char* kMainStyleSheet = "albumist.qss";
}

QString ChineseFontFamily() {
  const QStringList installed = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
  // The list is tried in its own order, so an earlier wanted family wins whatever order the font
  // database lists them in.
  for (const char* wanted : {"Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Zen Hei", "WenQuanYi Micro Hei"})
    if (installed.contains(QString::fromUtf8(wanted))) return QString::fromUtf8(wanted);
  return installed.isEmpty() ? QString() : installed.first();
}

QString ReadStyleSheets(const std::string& programFolder) {
  // programFolder must already end in a slash, as main passes it through WithTrailingSlash;
  // without one, "style" would be glued onto the last folder name.
  const QDir folder(QString::fromStdString(programFolder) + QStringLiteral("style"));
  QStringList names = folder.entryList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name);
  // The main sheet first, so that each topic's sheet can refine it.
  if (names.removeAll(QString::fromUtf8(kMainStyleSheet)) > 0) names.prepend(QString::fromUtf8(kMainStyleSheet));
  QString sheet;
  for (const QString& name : names) {
    QFile file(folder.filePath(name));
    // A file that cannot be opened is skipped and the others still make up the sheet.
    if (!file.open(QIODevice::ReadOnly)) continue;
    sheet += QString::fromUtf8(file.readAll());
    sheet += QLatin1Char('\n');
  }
  return sheet;
}

void ApplyLooks(QApplication& app, const std::string& programFolder) {
  QFont font = QApplication::font();
  const QString family = ChineseFontFamily();
  if (!family.isEmpty()) font.setFamilies({family});
  font.setPixelSize(13);
  font.setHintingPreference(QFont::PreferNoHinting);
  QApplication::setFont(font);
  app.setStyleSheet(ReadStyleSheets(programFolder));
}

}  // namespace albumist::gui
