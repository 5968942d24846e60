/*
 * Registers the model classes of the work, catalogue, editor configuration and printing order by
 * name, so the reader can create them.
 */
#include "model/modelclasses.h"

#include "model/catalogue.h"
#include "model/editorconfig.h"
#include "model/persistent.h"
#include "model/printingorder.h"
#include "model/workmodel.h"

namespace albumist {

// The fold expression registers each class of the pack in order.
template <class... Classes>
static void RegisterAll() {
  (TMClassRegistry::Register(Classes::StaticClassInfo()), ...);
}

// Register replaces the entry under the class name, so repeated calls leave the registry
// unchanged.
void RegisterModelClasses() {
  // The work document (workmodel.h).
  RegisterAll<TBookEditModelBase, Photo, Stamp, PText, BookPage, TBook, p_supFonts, TFontsClass>();
  // The catalogue and the custom product types (catalogue.h).
  RegisterAll<TProductsInfo, ProductModel, ThemeModel, ProductsType, PicSizeModel, p_bindtype, p_custom_type,
              p_custom_product, TProductInfo, TCustomType, TCustomDefine>();
  RegisterAll<TConfig, PrintingElement, TPrintingOrder>();
}

}  // namespace albumist
