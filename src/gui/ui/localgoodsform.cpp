#include "gui/ui/localgoodsform.h"

namespace albumist::gui {

TLocalGoodsForm::TLocalGoodsForm(PageHost& host, QWidget* parent) : QWidget(parent), host(host) {}
TLocalGoodsForm::~TLocalGoodsForm() = default;

}  // namespace albumist::gui
