#pragma once
// The materials dialog ("下载更多素材"): the shop's materials page for a material type and size.
// The page asks for the keys the designer holds (pageComplete → its "setClientStr") and hands
// back the chosen ones (sendClientStr), which closes the dialog with a choice.
#include <functional>
#include <string>

#include "gui/base/baseform.h"
#include "gui/base/clientsession.h"

namespace albumist::gui {

class WebPane;

class TMaterialsForm : public TBaseForm {
  Q_OBJECT
 public:
  using ChoiceHandler = std::function<void(const std::string& sType, const std::string& keys)>;
  TMaterialsForm(ClientSession& session, QWidget* parent = nullptr);

  // Shows the page for the type and size modally; true when the page sent a choice (the
  // handler has it then).
  bool Run(int32_t type, int32_t sizeId, const std::string& currentKeys, ChoiceHandler onChoice);
  WebPane* Pane() const { return tmpWb; }

 private:
  ClientSession& session;
  WebPane* tmpWb;
  std::string FjsonClientKeys;
  ChoiceHandler onsendClientStrBack;
  bool chosen = false;
};

}  // namespace albumist::gui
