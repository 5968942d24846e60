#pragma once
// The photo-print settings file (`FPrintingGoodsSettingXML`), downloaded from the shop's
// `FPrintingGoodsSetting`: refreshed once in the background when the catalogue page opens, and
// fetched before photo printing only when there is none yet. Both run on workers.
#include <string>

#include "foundation/globalinfo.h"

namespace albumist {

// Replaces the file with the shop's current one. A failure (or no address) keeps the file there
// is and gives false with the reason.
bool RefreshPrintingGoodsSetting(const TGlobalInfo& info, std::string& errorMsg);
// Downloads the file only when it is missing. True when the file is there afterwards.
bool EnsurePrintingGoodsSetting(const TGlobalInfo& info, std::string& errorMsg);

}  // namespace albumist
