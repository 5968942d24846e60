#pragma once
// Stands in for a mode's window until that window is built.
#include <QWidget>

namespace albumist::gui {

class PlaceholderWindow : public QWidget {
  Q_OBJECT
 public:
  PlaceholderWindow(const QString& caption, const QString& text, QWidget* parent = nullptr);
};

}  // namespace albumist::gui
