/*
 * Escapes text for a script by writing it as a JSON array of one string.
 */
#include "gui/app/scriptliteral.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace albumist::gui {

QString ScriptStringLiteral(const QString& text) {
  // The compact form has no spaces, so the brackets are exactly the first and last byte.
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));  // the array's one element
}

}  // namespace albumist::gui
