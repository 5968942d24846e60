/*
 * Builds a plain top-level window of 640 by 400 with one centred label; closing it deletes it, so
 * callers need not keep it.
 */
#include "gui/app/placeholderwindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace albumist::gui {

PlaceholderWindow::PlaceholderWindow(const QString& caption, const QString& text, QWidget* parent) : QWidget(parent) {
  setWindowTitle(caption);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(text, this);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
  resize(640, 400);
}

}  // namespace albumist::gui
