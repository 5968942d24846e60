#pragma once
// The script string literal of a Qt text (see app/scriptliteral.h), for scripts run in pages.
#include <QString>

#include "foundation/scriptliteral.h"

namespace albumist::gui {

inline QString ScriptStringLiteral(const QString& text) {
  return QString::fromStdString(albumist::ScriptStringLiteral(text.toStdString()));
}

}  // namespace albumist::gui
