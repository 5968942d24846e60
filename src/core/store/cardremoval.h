#pragma once
// Removing a cart entry's row, for the upload manager's Delete button.
#include <string>

#include "foundation/globalinfo.h"

namespace albumist {

// Deletes the Card row of the cart key from the program folder's database, on a connection of
// its own (one statement, waiting while the other process writes).
bool DeleteCardRow(const TGlobalInfo& info, const std::string& RARID, std::string& errorMsg);

}  // namespace albumist
