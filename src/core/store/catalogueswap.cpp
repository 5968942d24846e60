/*
 * Installs a catalogue as the session's current one: a null pointer becomes an empty catalogue,
 * custom types rename it before the swap, and the data module is told last.
 */
#include "store/catalogueswap.h"

#include "model/cataloguerules.h"
#include "store/maindata.h"

namespace albumist {

void SwapCatalogue(CatalogueSession& session, GoodTypeTables& kinds, TMainData& data,
                   std::shared_ptr<TProductsInfo> catalogue) {
  if (!catalogue) catalogue = std::make_shared<TProductsInfo>();
  if (session.FCustomDefine) ApplyCustomDefine(*session.FCustomDefine, kinds, catalogue.get());
  session.FProdutsInfo = std::move(catalogue);
  data.CatalogueReplaced();
}

}  // namespace albumist
