// Import commands: photos into a work folder as the designers import them, and a work archive as
// a new local work.
#include <memory>
#include <ostream>

#include "foundation/numbertext.h"
#include "foundation/textutils.h"
#include "command.h"
#include "imaging/photocopier.h"
#include "store/cataloguefiles.h"
#include "store/maindata.h"
#include "store/photoimport.h"
#include "store/workfiles.h"
#include "store/workimport.h"

namespace albumist::tool {
namespace {

// Prints a "name:" heading and then one entry per line; an empty list prints just the heading.
void PrintList(std::ostream& out, const char* name, const std::vector<std::string>& lines) {
  out << name << ":\n";
  for (const std::string& line : lines) out << line << "\n";
}

// The lists the work folder holds are extended and written back, as the design window does on
// closing; the full-size copies are made before the command ends.
Registration importPhotos("import-photos", "WORKDIR SCALE BOXW BOXH FILE...", [](Context& ctx) {
  PhotoImportOptions options;
  std::optional<int32_t> width, height;
  // Needs at least five arguments (folder, scale, box width, box height, and at least one file);
  // the scale is parsed straight into the options.
  if (ctx.args.size() < 5 || !TextToDouble(ctx.args[1], options.scale) || !(width = ParseInt32(ctx.args[2])) ||
      !(height = ParseInt32(ctx.args[3])))
    return UsageError(ctx, "import-photos");
  options.workFolder = ctx.args[0];
  options.maxWidth = *width;
  options.maxHeight = *height;
  options.limits = ImageLimitsOf(ctx.app.config);
  options.log = ctx.app.log;
  const std::vector<std::string> chosen(ctx.args.begin() + 4, ctx.args.end());

  PhotoLists lists;
  // The existing lists are read first, so the import extends them rather than replacing them.
  ReadPhotoLists(options.workFolder, lists);
  // The lists are updated in place; the returned names are the chosen files that were not
  // imported.
  const std::vector<std::string> failed = RunPhotoImportDialog(ctx.app, options, chosen, lists);
  TCopyFile copier(ctx.app.log, options.workFolder, lists.imported, lists.localFiles);
  // Blocks until the full-size copies are made, so they exist before the lists are written and
  // before the command ends.
  copier.WaitFor();
  std::string errorMsg;
  if (!WritePhotoLists(options.workFolder, lists, errorMsg)) return Fail(ctx, errorMsg);

  std::string xml;
  // True only when both box sizes are nonzero; with a box of "0 0" the list is built for the other
  // designer.
  const bool workDesigner = options.maxWidth != 0 && options.maxHeight != 0;
  TImagesList images;
  BuildImagesList(chosen, lists, workDesigner, images);
  if (!ImagesListXml(images, xml, errorMsg)) return Fail(ctx, errorMsg);
  // Only the XML goes to stdout; the lists and the failures go to stderr, so stdout can be taken
  // as the XML alone.
  ctx.out << xml;
  PrintList(ctx.err, kLocalFileListName, lists.localFiles);
  PrintList(ctx.err, kImportedListName, lists.imported);
  PrintList(ctx.err, kOrientationListName, lists.orientation);
  PrintList(ctx.err, kScaleListName, lists.scale);
  for (const std::string& file : failed) ctx.err << "not imported: " << file << "\n";
  return 0;
});

Registration importWork("import-work", "NAME ARCHIVE", [](Context& ctx) {
  if (ctx.args.size() != 2) return UsageError(ctx, "import-work");
  TMainData data(ctx.app.config, ctx.app.log, ctx.app.ports);
  std::string errorMsg;
  if (!data.OpenDataAccess(errorMsg)) return Fail(ctx, errorMsg);
  WorkImportOptions options;
  options.workName = ctx.args[0];
  options.archivePath = ctx.args[1];
  // The stored catalogue is handed to the import along with the archive and the new work's name.
  options.catalogue = ReadStoredProductsInfo(ctx.app.config);
  std::unique_ptr<TWorkInfo> work;
  if (!ImportWork(ctx.app, data, options, work, errorMsg)) return Fail(ctx, errorMsg);
  // ImportWork fills `work` on success; only then is it dereferenced, and the new work's id is
  // printed.
  ctx.out << work->workid.Text() << "\n";
  return 0;
});

}  // namespace
}  // namespace albumist::tool
