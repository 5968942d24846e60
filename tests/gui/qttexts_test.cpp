// Qt's own texts in the client's language: the buttons of its message boxes and the labels of
// its file chooser.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "gui/app/qttexts.h"

namespace albumist::test {
namespace {

TEST(QtTexts, MessageBoxesAndTheFileChooserSpeakChinese) {
  ASSERT_TRUE(gui::InstallChineseQtTexts(*qApp)) << "Qt's Chinese translations are not installed";
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是"))) << box.button(QMessageBox::Yes)->text().toStdString();
  EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("否"))) << box.button(QMessageBox::No)->text().toStdString();

  QFileDialog chooser;
  chooser.setOption(QFileDialog::DontUseNativeDialog);
  const auto* label = chooser.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->text().contains(QStringLiteral("File"))) << label->text().toStdString();
}

}  // namespace
}  // namespace albumist::test
