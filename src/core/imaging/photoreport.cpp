/*
 * Builds a report for each file in a list and writes the reports as one JSON object. Each file has
 * its format and header limits checked, its upright size and capture time read, and is then
 * analysed. Afterwards the analysed photos are grouped by their hashes. Folder listing supplies
 * the sorted pictures found directly inside one folder.
 */
#include "imaging/photoreport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "foundation/fileutils.h"
#include "foundation/scriptliteral.h"
#include "imaging/imagemessages.h"
#include "imaging/perceptualhash.h"

namespace albumist::images {
namespace {

std::string Number(double value) {
  char text[32];
  // Four significant digits; for example, 0.123456 becomes "0.1235".
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

std::string BoxJson(const NormalBox& box) {
  return "{\"x\":" + Number(box.x) + ",\"y\":" + Number(box.y) + ",\"w\":" + Number(box.width) +
         ",\"h\":" + Number(box.height) + "}";
}

bool Readable(const std::string& path, const ImageLimits& limits, std::string& errorMsg) {
  auto format = SniffImageFormat(path);
  if (!format) {
    errorMsg = std::string("not a ") + kReadableFormats + " picture: " + path;
    return false;
  }
  DeclaredImage declared;
  // Only the header is read, so the limits are checked before any decode; errorMsg holds the
  // reason from the first step that fails.
  return ReadDeclaredImage(path, *format, declared, errorMsg) && CheckImageLimits(path, declared, limits, errorMsg);
}

}  // namespace

std::vector<std::string> PhotosInFolder(const std::string& folder) {
  std::vector<std::string> photos;
  std::error_code ec;
  // An unreadable folder leaves ec set and the loop never runs, giving an empty list; subfolders
  // are not entered.
  for (const auto& entry : std::filesystem::directory_iterator(NormalizeSeparators(folder), ec))
    if (entry.is_regular_file(ec) && SniffImageFormat(entry.path().string())) photos.push_back(entry.path().string());
  std::sort(photos.begin(), photos.end());
  return photos;
}

std::vector<PhotoReport> AnalysePhotoFiles(const DayLog& log, const std::vector<std::string>& files,
                                           const ImageLimits& limits) {
  std::vector<PhotoReport> reports;
  std::vector<uint64_t> hashes;
  std::vector<size_t> analysed;
  for (const std::string& file : files) {
    PhotoReport report;
    report.path = file;
    ImageMessageScope messages(log, "AnalysePhoto", file);
    // The steps stop at the first failure, and that failure's reason stays in report.errorMsg.
    if (Readable(file, limits, report.errorMsg) && ReadUprightSize(file, report.size, report.errorMsg) &&
        ReadCaptureTime(file, report.captured, report.errorMsg) &&
        AnalysePhoto(file, report.signals, report.errorMsg)) {
      hashes.push_back(report.signals.hash);
      // `analysed` maps each hash's position to its report, so photos that failed take no part in
      // grouping.
      analysed.push_back(reports.size());
    }
    reports.push_back(std::move(report));
  }
  const std::vector<int> groups = GroupNearDuplicates(hashes);
  // Group numbers start at 1, so group 0 remains only on photos that were not analysed;
  // PhotoReportJson writes those as error entries.
  for (size_t i = 0; i < analysed.size(); ++i) reports[analysed[i]].group = groups[i];
  return reports;
}

std::string PhotoReportJson(const std::vector<PhotoReport>& reports) {
  std::string json = "{\"photos\":[";
  for (size_t i = 0; i < reports.size(); ++i) {
    const PhotoReport& r = reports[i];
    // Each entry starts on its own line, with a comma in front of every entry but the first.
    json += i ? ",\n" : "\n";
    json += "{\"path\":" + ScriptStringLiteral(r.path);
    if (r.group == 0) {
      json += ",\"error\":" + ScriptStringLiteral(r.errorMsg) + "}";
      continue;
    }
    const PhotoSignals& s = r.signals;
    json += ",\"width\":" + std::to_string(r.size.width) + ",\"height\":" + std::to_string(r.size.height);
    json += ",\"captured\":" + ScriptStringLiteral(r.captured.text) +
            ",\"capturedFrom\":" + ScriptStringLiteral(CaptureTimeSourceName(r.captured.source));
    json += ",\"sharpness\":" + Number(s.sharpness) + ",\"blurred\":" + (s.blurred ? "true" : "false");
    json += ",\"hash\":\"" + HashText(s.hash) + "\",\"group\":" + std::to_string(r.group);
    json += ",\"facesSearched\":" + std::string(s.facesSearched ? "true" : "false") + ",\"faces\":[";
    for (size_t f = 0; f < s.faces.size(); ++f) json += (f ? "," : "") + BoxJson(s.faces[f]);
    // An empty salient box is written as null rather than as a box of zeros.
    json += "],\"salient\":" + (s.salient.Empty() ? std::string("null") : BoxJson(s.salient)) + "}";
  }
  json += "\n]}\n";
  return json;
}

}  // namespace albumist::images
