#pragma once
// Putting a catalogue in place as the one the client shows: at start (stored or downloaded) and
// after a template refresh. Every way in gets the same treatment, so none can forget a step.
#include <memory>

#include "model/cataloguesession.h"

namespace albumist {

class GoodTypeTables;
class TMainData;

// Makes `catalogue` the session's catalogue: the custom product types (when "custom.xml" was
// read) rename its types, and the product dataset is filled from it anew at its next use.
void SwapCatalogue(CatalogueSession& session, GoodTypeTables& kinds, TMainData& data,
                   std::shared_ptr<TProductsInfo> catalogue);

}  // namespace albumist
