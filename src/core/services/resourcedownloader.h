#pragma once
// Fetching template pictures, fonts and thumbnails before they are needed: each entry point
// builds its task list and runs the download dialog over it. True when every task reported
// (done or failed; the failures are in downError.txt), false when the user cancelled.
#include <string>
#include <vector>

#include "foundation/appcontext.h"
#include "model/catalogue.h"
#include "model/workmodel.h"
#include "services/downloadtask.h"

namespace albumist {

bool DoDownLoadFiles(const AppContext& app, const std::vector<TDownLoadTask>& files);

// The pictures and fonts a template or an imported work uses.
bool DownloadWorkResources(const AppContext& app, const TBook& work, const TFontsClass& fonts);
// Materials picked in the designer, at the work's scale.
bool DownloadMaterials(const AppContext& app, const std::vector<std::string>& keys, double scale);
bool DownloadFonts(const AppContext& app, const std::vector<std::string>& fontFiles);
bool DownloadProductThumbs(const AppContext& app, const TProductsInfo& catalogue);

}  // namespace albumist
