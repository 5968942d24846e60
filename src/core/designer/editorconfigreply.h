#pragma once
// The reply to "LoadEditorConfig": the editor configuration of the current work.
#include <string>

#include "foundation/globalinfo.h"
#include "store/workinfo.h"

namespace albumist {

// The configuration record of `work` as XML with root "Config"; the template image address
// only for the work designer (the photo-print designer gets it empty). Empty when writing fails.
std::string EditorConfigXml(const TGlobalInfo& info, const TWorkInfo& work, bool withTemplateImageUrl);

}  // namespace albumist
