// The export of the work in the design window, as every walk that exports does it: the editor
// bar's 导出作品, the order dialog filled in, the folder chosen, and the save the export asks for.
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include "gui/app/editorbar.h"
#include "gui/app/mainwindow.h"
#include "gui/app/skinbutton.h"
#include "gui/dialogs/exportorderdialog.h"
#include "realinput.h"
#include "walkfixture.h"

namespace albumist::test {
namespace {

constexpr int kExportStepMs = 120000;

}  // namespace

void WalkFixture::ExportThroughDialog(const QString& orderNo, const std::optional<std::string>& workName,
                                      const std::string& folder, const std::function<void(gui::TExportSaveForm&)>& look) {
  Dialogs()
      .On<gui::TExportSaveForm>("export order",
                                [&](gui::TExportSaveForm& form) {
                                  if (look) look(form);
                                  ReplaceText(form.EditOrderNo, orderNo);
                                  if (workName) ReplaceText(form.EditGoodsName, QString::fromStdString(*workName));
                                  Click(form.ButtonConfirm);
                                })
      .On<QFileDialog>("export folder", [&](QFileDialog& chooser) { ChooseInFileDialog(chooser, {folder}); })
      .AnswerIfAsked(QStringLiteral("是否继续?"), QStringLiteral("是"))
      .Answer(QStringLiteral("保存成功"), QStringLiteral("确定"));
  ASSERT_TRUE(Click(Window().PanelEditorBottom()->ImageExport()));
  ASSERT_TRUE(Dialogs().Finish(kExportStepMs)) << Dialogs().Report();
}

}  // namespace albumist::test
