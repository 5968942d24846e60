// Photo analysis: what the import learns of each photo, for a set of files, as a JSON report.
#include <filesystem>
#include <ostream>

#include "command.h"
#include "foundation/fileutils.h"
#include "imaging/photoreport.h"

namespace albumist::tool {
namespace {

Registration analysePhotos("analyse-photos", "FILE|FOLDER... [--json OUT]", [](Context& ctx) {
  std::vector<std::string> files;
  std::string jsonPath;
  for (size_t i = 0; i < ctx.args.size(); ++i) {
    const std::string& arg = ctx.args[i];
    if (arg == "--json") {
      if (++i == ctx.args.size()) return UsageError(ctx, "analyse-photos");
      jsonPath = ctx.args[i];
    } else if (std::filesystem::is_directory(arg)) {
      for (std::string& photo : images::PhotosInFolder(arg)) files.push_back(std::move(photo));
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) return UsageError(ctx, "analyse-photos");
  const auto reports = images::AnalysePhotoFiles(ctx.app.log, files, ImageLimitsOf(ctx.app.config));
  const std::string json = images::PhotoReportJson(reports);
  if (jsonPath.empty()) {
    ctx.out << json;
  } else {
    std::string error;
    if (!WriteFileAtomically(jsonPath, json, error)) return Fail(ctx, error);
  }
  int failed = 0;
  for (const auto& report : reports)
    if (!report.errorMsg.empty()) {
      ctx.err << report.errorMsg << "\n";
      ++failed;
    }
  // Some photos analysed: the report stands, the failures are named; none at all is a failure.
  return failed == static_cast<int>(reports.size()) ? 1 : 0;
});

}  // namespace
}  // namespace albumist::tool
