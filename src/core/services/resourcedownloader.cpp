/*
 * Each entry point turns its inputs into a download task list with a builder from downloadlists
 * and hands it to DoDownLoadFiles. The work and font lists also take the fonts installed on the
 * system, read at call time.
 */
#include "services/resourcedownloader.h"

#include "services/downloadlists.h"
#include "services/downloadrun.h"

namespace albumist {

// A fresh DownloadRun per call, so nothing carries over from one download to the next; the result
// is whatever Execute reports.
bool DoDownLoadFiles(const AppContext& app, const std::vector<TDownLoadTask>& files) {
  DownloadRun run(app, files);
  return run.Execute();
}

bool DownloadWorkResources(const AppContext& app, const TBook& work, const TFontsClass& fonts) {
  return DoDownLoadFiles(app, WorkResourceTasks(app.config, work, fonts, InstalledFontNames::OfSystem()));
}

bool DownloadMaterials(const AppContext& app, const std::vector<std::string>& keys, double scale) {
  return DoDownLoadFiles(app, MaterialTasks(keys, scale));
}

bool DownloadFonts(const AppContext& app, const std::vector<std::string>& fontFiles) {
  return DoDownLoadFiles(app, FontTasks(fontFiles, InstalledFontNames::OfSystem()));
}

bool DownloadProductThumbs(const AppContext& app, const TProductsInfo& catalogue) {
  return DoDownLoadFiles(app, ProductThumbTasks(catalogue));
}

}  // namespace albumist
