#pragma once
// "关于我们": one picture filling a borderless dialog; a click on it closes the dialog.
#include <string>

#include "gui/base/baseform.h"

namespace albumist::gui {

class TAboutForm : public TBaseForm {
  Q_OBJECT
 public:
  // The picture is "Skin/Skin1/about.jpg" of the program folder, or our built-in one.
  TAboutForm(const std::string& programFolder, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* picture = nullptr;
};

// Creates the dialog, shows it modally and frees it.
void ShowAboutDialog(const std::string& programFolder, QWidget* parent);

}  // namespace albumist::gui
