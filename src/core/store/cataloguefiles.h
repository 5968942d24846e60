#pragma once
// The catalogue's files: the stored catalogue "ProdutsInfo.xml" and the server font list
// "Allfonts.xml" below the template folder, and the custom product types "custom.xml" of the
// program folder.
#include <memory>
#include <string>

#include "foundation/globalinfo.h"
#include "foundation/goodtypes.h"
#include "foundation/messageports.h"
#include "model/cataloguesession.h"
#include "model/workmodel.h"
#include "services/productsloader.h"

namespace albumist {

inline constexpr const char* kProductsInfoFileName = "ProdutsInfo.xml";
inline constexpr const char* kAllFontsFileName = "Allfonts.xml";
inline constexpr const char* kCustomDefineFileName = "custom.xml";

// The stored catalogue of the previous run; empty when the file is missing or unreadable.
std::unique_ptr<TProductsInfo> ReadStoredProductsInfo(const TGlobalInfo& info);
bool SaveStoredProductsInfo(const TGlobalInfo& info, const TProductsInfo& catalogue, std::string& errorMsg);

// The main window's completion handler of the product loader: logs a failure; otherwise tells
// the user when the number of products changed and stores the new catalogue for the next start.
void OnProductsLoaded(const TGlobalInfo& info, const MessagePorts& ports, const TProductsInfo& currentProdsInfo,
                      const TProductsInfo& newProdsInfo, bool ActionSuccess, const std::string& errorMsg);

// Replaces "Allfonts.xml" in the template font folder.
bool SaveServerFonts(const TGlobalInfo& info, const TFontsClass& fonts, std::string& errorMsg);
// The product loader's font keeper: SaveServerFonts, a failure goes to the log.
TFontsKeeper ServerFontsKeeper(const TGlobalInfo& info);

// Reads "custom.xml" of the program folder when it exists into a new FCustomDefine of the
// session and applies it (ApplyCustomDefine). A file that cannot be read leaves an empty
// definition and changes nothing. True when the file existed.
bool LoadCustomDefine(const TGlobalInfo& info, CatalogueSession& session, GoodTypeTables& kinds);

}  // namespace albumist
