#pragma once
// The optional branding file "config.xml" of the program folder.
#include <string>

#include "foundation/globalinfo.h"
#include "model/branding.h"

namespace albumist {

inline constexpr const char* kBrandingFileName = "config.xml";

// Reads "config.xml" into `config` and deciphers its values with FDecKey. False when the file
// is missing or cannot be read (the object then stays as created; a broken file is logged).
bool ReadClientConfig(const TGlobalInfo& info, TClientConfig& config);

// Reads and deciphers "config.xml", makes the start picture named by IndexPicUrl the
// configuration's FIndexPath when that file exists in the program folder, and returns the
// values the main window applies.
TBrandingValues ApplyBranding(TGlobalInfo& info);

}  // namespace albumist
