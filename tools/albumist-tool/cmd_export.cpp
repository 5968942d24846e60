// The work export from the shell: the archive of a saved work with its order sheet, made at once
// (without the pauses the client leaves between the steps).
#include <ostream>

#include "command.h"
#include "model/xmlpersistent.h"
#include "options.h"
#include "store/maindata.h"
#include "store/workexport.h"
#include "store/workfiles.h"
#include "store/workinfo.h"

namespace albumist::tool {
namespace {

// Three positional arguments come first; every named option after them takes a value.
constexpr const char* kExportUsage =
    "WORKID TARGETDIR ORDERNO [--member M] [--name N] [--tel T] [--qq Q] [--ww W] [--address A] [--size S] "
    "[--remark R]";

Registration exportWork("export-work", kExportUsage, [](Context& ctx) {
  // Fewer than three positionals is a usage error; everything from the fourth argument on is
  // handed to Options.
  if (ctx.args.size() < 3) return UsageError(ctx, "export-work");
  Options options({ctx.args.begin() + 3, ctx.args.end()},
                  {"--member", "--name", "--tel", "--qq", "--ww", "--address", "--size", "--remark"}, {});
  // When Options does not accept the rest of the arguments, the command reports its usage instead
  // of exporting.
  if (!options.Ok()) return UsageError(ctx, "export-work");
  const auto workId = WorkId::Parse(ctx.args[0]);
  if (!workId) return Fail(ctx, "not a work id: " + ctx.args[0]);

  // The work as the design window holds it after saving: its row gives name and kind.
  TMainData data(ctx.app.config, ctx.app.log, ctx.app.ports);
  std::string errorMsg;
  LocalGoodRow row;
  // The short-circuit means the work is looked up only once the data access has opened; either
  // failure reports the message it left in errorMsg.
  if (!data.OpenDataAccess(errorMsg) || !data.FindWork(workId->Text(), row, errorMsg)) return Fail(ctx, errorMsg);
  // The work's kind and save name come from its stored row, not from the command line.
  TWorkInfo work(ctx.app.config, *workId);
  work.GoodType = row.GoodType;
  work.saveBookName = row.saveName;
  TBook book;
  // The product info is read only after the book has been read; both are read from the work's
  // userWorkRoot.
  if (!ReadBookXml(work.userWorkRoot, book, errorMsg) ||
      !TMXMLPersistent::LoadObjFromXMLFile(work.productinfo, work.userWorkRoot + kProductInfoFileName, errorMsg))
    return Fail(ctx, errorMsg);
  work.ExportSaveOrderNo = ctx.args[2];
  work.userinfo = options.Text("--member");
  work.realusername = options.Text("--name");
  work.tel = options.Text("--tel");
  work.QQ = options.Text("--qq");
  work.WW = options.Text("--ww");
  work.address = options.Text("--address");
  work.SizeName = options.Text("--size");
  work.Remark = options.Text("--remark");

  // Both pauses are empty and there is neither a progress report nor a stop request, so the export
  // runs straight through.
  ExportRun run{.info = ctx.app.config,
                .log = ctx.app.log,
                .timings = ExportTimings{.photoPause = {}, .archivePause = {}},
                .progress = nullptr,
                .stop = {}};
  ExportResult result;
  if (!ExportWorkArchive(run, ExportJobOf(work, book, ctx.args[1]), result, errorMsg)) return Fail(ctx, errorMsg);
  // An archive prints its path; a photo print prints only a note with no path. Both outcomes exit
  // 0.
  switch (result.outcome) {
    case ExportOutcome::Archive:
      ctx.out << result.archivePath << '\n';
      break;
    case ExportOutcome::PhotoPrint:
      ctx.out << "photo print: the photos are staged, no archive\n";
      break;
  }
  return 0;
});

}  // namespace
}  // namespace albumist::tool
