#include "gui/ui/goodlistform.h"

namespace albumist::gui {

TGoodListForm::TGoodListForm(PageHost& host, QWidget* parent) : QWidget(parent), host(host) {}
TGoodListForm::~TGoodListForm() = default;

}  // namespace albumist::gui
