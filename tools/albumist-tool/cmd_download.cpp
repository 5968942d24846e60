// Download commands: the pictures and fonts of a work, materials, fonts and the catalogue's
// thumbnails, fetched from the configured shop as the client would. Each ends with the line
// "tasks N done D failed F"; the failures are in downError.txt of the program folder.
#include <algorithm>
#include <ostream>

#include "foundation/fileutils.h"
#include "foundation/numbertext.h"
#include "command.h"
#include "model/xmlpersistent.h"
#include "services/downloadlists.h"
#include "services/downloadrun.h"
#include "store/cataloguefiles.h"

namespace albumist::tool {
namespace {

// Takes "--progress" out of the arguments; with it, each report prints a line on err.
void ApplyProgressOption(Context& ctx) {
  auto found = std::find(ctx.args.begin(), ctx.args.end(), "--progress");
  if (found == ctx.args.end()) return;
  ctx.args.erase(found);
  std::ostream* err = &ctx.err;
  ctx.app.progressDialogs = [err] {
    return std::make_unique<WaitingProgress>(nullptr, [err](const ProgressState& state) {
      *err << state.position << "/" << state.maximum << " " << state.prompt << std::endl;
    });
  };
}

int RunTasks(Context& ctx, const std::vector<TDownLoadTask>& tasks) {
  DownloadRun run(ctx.app, tasks);
  run.Execute();
  ctx.out << "tasks " << tasks.size() << " done " << run.DoneCount() << " failed " << run.FailedCount() << "\n";
  return run.FailedCount() == 0 ? 0 : 1;
}

int DownloadWorkResourcesCommand(Context& ctx) {
  ApplyProgressOption(ctx);
  if (ctx.args.size() != 1) return UsageError(ctx, "download-work-resources");
  TBook book;
  std::string errorMsg;
  if (!TMXMLPersistent::LoadObjFromXMLFile(book, ctx.args[0], errorMsg)) return Fail(ctx, errorMsg);
  TFontsClass fonts;
  const std::string fontList = ctx.app.config.FLocalTmpFontsDirRoot + kAllFontsFileName;
  if (FileExists(fontList) && !TMXMLPersistent::LoadObjFromXMLFile(fonts, fontList, errorMsg)) return Fail(ctx, errorMsg);
  return RunTasks(ctx, WorkResourceTasks(ctx.app.config, book, fonts, InstalledFontNames::OfSystem()));
}

int DownloadMaterialsCommand(Context& ctx) {
  ApplyProgressOption(ctx);
  if (ctx.args.size() < 2) return UsageError(ctx, "download-materials");
  double scale = 0;
  if (!TextToDouble(ctx.args[0], scale)) return Fail(ctx, "not a scale: " + ctx.args[0]);
  return RunTasks(ctx, MaterialTasks({ctx.args.begin() + 1, ctx.args.end()}, scale));
}

int DownloadFontsCommand(Context& ctx) {
  ApplyProgressOption(ctx);
  if (ctx.args.empty()) return UsageError(ctx, "download-fonts");
  return RunTasks(ctx, FontTasks(ctx.args, InstalledFontNames::OfSystem()));
}

int DownloadProductThumbsCommand(Context& ctx) {
  ApplyProgressOption(ctx);
  if (!ctx.args.empty()) return UsageError(ctx, "download-product-thumbs");
  auto catalogue = ReadStoredProductsInfo(ctx.app.config);
  return RunTasks(ctx, ProductThumbTasks(*catalogue));
}

const Registration kWork("download-work-resources", "[--progress] BOOKFILE", DownloadWorkResourcesCommand);
const Registration kMaterials("download-materials", "[--progress] SCALE KEY...", DownloadMaterialsCommand);
const Registration kFonts("download-fonts", "[--progress] NAME...", DownloadFontsCommand);
const Registration kThumbs("download-product-thumbs", "[--progress]", DownloadProductThumbsCommand);

}  // namespace
}  // namespace albumist::tool
