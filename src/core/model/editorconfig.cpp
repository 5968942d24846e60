/*
 * Lists TConfig's six properties for the persistence layer, in declaration order.
 */
#include "model/editorconfig.h"

namespace albumist {

ALB_PROPERTIES(TConfig, ALB_PROP(WorkID), ALB_PROP(ProdArgs), ALB_PROP(Mode), ALB_PROP(UserWorkRoot),
               ALB_PROP(LocalTemplateDirRoot), ALB_PROP(GetTmplateImgUrl))

}  // namespace albumist
