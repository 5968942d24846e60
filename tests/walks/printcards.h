#pragma once
// The photo-print page's print cards as tests address them.
#include <QString>

#include "pageinput.h"

namespace albumist::test {

// A control of print card `card` (a CSS selector below the card), with `text` in it when given.
inline PageElement OnPrintCard(int card, const QString& selector, const QString& text = {}) {
  return {QStringLiteral(".card[data-index=\"%1\"] ").arg(card) + selector, text};
}

}  // namespace albumist::test
