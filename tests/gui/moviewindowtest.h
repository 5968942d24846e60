#pragma once
// The world of the designer window tests: scripts run in the window's page, and photos of a
// given size written for its chooser.
#include <QColor>
#include <QImage>
#include <QPainter>

#include "foundation/fileutils.h"
#include "gui/designer/moviewindow.h"
#include "guiworld.h"
#include "pagescript.h"

namespace albumist::test {

class MovieWindowTest : public GuiWorld {
 protected:
  static QString Evaluate(gui::MovieWindow& form, const QString& script) {
    return EvaluateInPage(*form.Player(), script).toString();
  }
  // A photo in "photos/" of the test's folder, one colour with a white block; its path.
  std::string Photo(const std::string& name, int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter(&image).fillRect(width / 8, height / 8, width / 3, height / 3, Qt::white);
    EnsureFolder(dir.File("photos"));
    const std::string path = dir.File("photos/" + name);
    image.save(QString::fromStdString(path));
    return path;
  }
};

}  // namespace albumist::test
