#pragma once
// The name dialog ("修改作品名称") in which the user names a work before it is saved.
#include <string>

#include "foundation/messageports.h"
#include "gui/base/baseform.h"

class QLineEdit;
class QPushButton;

namespace albumist::gui {

inline constexpr const char* kSaveNameCaption = "修改作品名称";
inline constexpr const char* kSaveNameEmpty = "作品名称不能为空!";

class TEditSaveNameForm : public TBaseForm {
  Q_OBJECT
 public:
  TEditSaveNameForm(const MessagePorts& ports, const std::string& name, QWidget* parent = nullptr);

  // The name as typed (blanks around it kept).
  std::string SaveName() const;

  QLineEdit* EdSaveGoodsName = nullptr;
  QPushButton* Image1 = nullptr;  // confirm

 public Q_SLOTS:
  // Closes with success unless the name is only blanks.
  void Image1Click();

 private:
  const MessagePorts& ports;
};

// True when confirmed; `name` then holds the edited text.
bool ShowSaveNameDialog(const MessagePorts& ports, std::string& name, QWidget* parent);

}  // namespace albumist::gui
