#include "gui/app/clientstart.h"

#include <QApplication>
#include <QIcon>

#include "gui/app/looks.h"
#include "gui/app/qttexts.h"

namespace albumist::gui {

void SetUpClientApplication(QApplication& app, const std::string& programFolder) {
  QApplication::setApplicationName(QStringLiteral("albumist"));
  QApplication::setApplicationDisplayName(QString::fromUtf8(kDefaultApplicationTitle));
  // Our own icon in both modes; the main window's skin may replace it.
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/skin/Skin1/icon.png")));
  ApplyLooks(app, programFolder);
  InstallChineseQtTexts(app);
}

DesignClient::DesignClient(AppContext& context)
    : data(context.config, context.log, context.ports), opened(data), session{context, data, {}, {}, {}}, mainForm(session) {}

}  // namespace albumist::gui
