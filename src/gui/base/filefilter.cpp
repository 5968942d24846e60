/*
 * Turns "description|patterns" pairs into Qt's chooser filter string, trimming patterns and
 * dropping duplicates.
 */
#include "gui/base/filefilter.h"

#include <QStringList>

namespace albumist::gui {

QString QtNameFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  // Text without a "|" separator is passed through unchanged.
  if (parts.size() < 2) return parts.value(0);
  QStringList filters;
  // Pairs are read two at a time, and a trailing description without patterns is dropped. For
  // example, "Photos|*.jpg;*.png" gives "Photos (*.jpg *.png *.JPG *.PNG)"; n is fixed so the
  // appended copies are not visited again.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString trimmed = pattern.trimmed();
      if (trimmed.isEmpty() || patterns.contains(trimmed)) continue;
      patterns << trimmed;
    }
    for (qsizetype p = 0, n = patterns.size(); p < n; ++p)
      if (!patterns.contains(patterns[p].toUpper())) patterns << patterns[p].toUpper();
    filters << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.join(QLatin1Char(' ')));
  }
  return filters.join(QStringLiteral(";;"));
}

}  // namespace albumist::gui
