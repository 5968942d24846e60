#include "gui/app/modewindow.h"

#include <QApplication>

#include "gui/app/placeholderwindow.h"

namespace albumist::gui {

// Gives each run mode a self-deleting placeholder window titled with the application's display
// name; the modes differ only in their label.
QWidget* CreateModeWindow(RunMode mode) {
  const QString title = QApplication::applicationDisplayName();
  if (mode == RunMode::UploadManager) return new PlaceholderWindow(title, QStringLiteral("上传管理器"));
  return new PlaceholderWindow(title, QStringLiteral("设计客户端"));
}

}  // namespace albumist::gui
