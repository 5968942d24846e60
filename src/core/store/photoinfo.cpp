/*
 * Reads and writes the photo info file of a work folder: a header line, then one tab-separated
 * line of eleven fields per photo, with boxes written as four fractions joined by commas.
 * FormatPhotoInfoLine and ParsePhotoInfoLine are inverses for well-formed values. A photo without
 * analysis signals is written with its last six fields empty and is read back without signals. The
 * sharpness and box texts are shared with the import's designer list, and NearDuplicateGroups maps
 * hash groups back onto all photos.
 */
#include "store/photoinfo.h"

#include <cstdio>

#include "foundation/fileutils.h"
#include "foundation/listfile.h"
#include "foundation/numbertext.h"
#include "foundation/textutils.h"
#include "imaging/perceptualhash.h"

namespace albumist {
namespace {

constexpr const char* kHeader = "albumist-photoinfo 1";
constexpr size_t kFieldCount = 11;

// Always gives one more part than there are separators: "" gives one empty part, and "a,,b" gives
// "a", "" and "b".
std::vector<std::string> SplitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

std::optional<images::NormalBox> ParseBox(const std::string& text) {
  const std::vector<std::string> parts = SplitOn(text, ',');
  if (parts.size() != 4) return std::nullopt;
  double v[4];
  for (int i = 0; i < 4; ++i)
    if (!TextToDouble(parts[i], v[i]) || v[i] < 0 || v[i] > 1) return std::nullopt;
  return images::NormalBox{v[0], v[1], v[2], v[3]};
}

std::optional<images::CaptureTimeSource> ParseSource(const std::string& text) {
  // The text must match one of the three source names exactly; anything else rejects the line.
  for (auto source : {images::CaptureTimeSource::Original, images::CaptureTimeSource::Changed,
                      images::CaptureTimeSource::FileTime})
    if (text == images::CaptureTimeSourceName(source)) return source;
  return std::nullopt;
}

std::string FolderOf(const std::string& workFolder) { return WithTrailingSlash(NormalizeSeparators(workFolder)); }

}  // namespace

std::string BoxText(const images::NormalBox& box) {
  char text[64];
  // Four decimals per value, so a box of 0.5 everywhere is written "0.5000,0.5000,0.5000,0.5000".
  std::snprintf(text, sizeof text, "%.4f,%.4f,%.4f,%.4f", box.x, box.y, box.width, box.height);
  return text;
}

std::string BoxListText(const std::vector<images::NormalBox>& boxes) {
  std::string text;
  for (const images::NormalBox& box : boxes) text += (text.empty() ? "" : ";") + BoxText(box);
  return text;
}

std::string SharpnessText(double sharpness) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", sharpness);
  return text;
}

std::vector<int> NearDuplicateGroups(const std::vector<PhotoInfo>& infos) {
  std::vector<uint64_t> hashes;
  for (const PhotoInfo& info : infos)
    if (info.signals) hashes.push_back(info.signals->hash);
  const std::vector<int> analysed = images::GroupNearDuplicates(hashes);
  std::vector<int> groups(infos.size(), 0);
  for (size_t i = 0, next = 0; i < infos.size(); ++i)
    if (infos[i].signals) groups[i] = analysed[next++];
  return groups;
}

std::string FormatPhotoInfoLine(const PhotoInfo& info) {
  std::vector<std::string> fields = {info.copyName, info.captured.text,
                                     images::CaptureTimeSourceName(info.captured.source),
                                     std::to_string(info.size.width), std::to_string(info.size.height)};
  if (info.signals) {
    const images::PhotoSignals& s = *info.signals;
    fields.insert(fields.end(), {SharpnessText(s.sharpness), s.blurred ? "1" : "0", images::HashText(s.hash),
                                 s.facesSearched ? "1" : "0", BoxListText(s.faces),
                                 s.salient.Empty() ? "" : BoxText(s.salient)});
  } else {
    // Without signals the five fields are padded with six empty ones to keep the count at eleven;
    // the empty sharpness field marks them as absent when reading.
    fields.resize(kFieldCount);
  }
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
  return line;
}

std::optional<PhotoInfo> ParsePhotoInfoLine(const std::string& line) {
  const std::vector<std::string> f = SplitOn(line, '\t');
  // A wrong field count or an empty copy name rejects the line.
  if (f.size() != kFieldCount || f[0].empty()) return std::nullopt;
  PhotoInfo info;
  info.copyName = f[0];
  auto source = ParseSource(f[2]);
  auto width = ParseInt32(f[3]), height = ParseInt32(f[4]);
  if (!source || !width || !height) return std::nullopt;
  info.captured = {f[1], *source};
  info.size = {*width, *height};
  // An empty sharpness field means no signals, and the remaining fields are not read.
  if (f[5].empty()) return info;
  images::PhotoSignals s;
  auto hash = images::ParseHashText(f[7]);
  if (!TextToDouble(f[5], s.sharpness) || !hash) return std::nullopt;
  s.hash = *hash;
  // Any value other than "1" reads as false.
  s.blurred = f[6] == "1";
  s.facesSearched = f[8] == "1";
  if (!f[9].empty())
    for (const std::string& text : SplitOn(f[9], ';')) {
      auto box = ParseBox(text);
      // One bad face box rejects the whole line, not only that box.
      if (!box) return std::nullopt;
      s.faces.push_back(*box);
    }
  if (!f[10].empty()) {
    auto box = ParseBox(f[10]);
    if (!box) return std::nullopt;
    s.salient = *box;
  }
  info.signals = std::move(s);
  return info;
}

bool ReadPhotoInfo(const std::string& workFolder, std::vector<PhotoInfo>& infos) {
  infos.clear();
  const std::string path = FolderOf(workFolder) + kPhotoInfoFileName;
  // A missing file is not an error; it simply gives an empty list.
  if (!FileExists(path)) return true;
  std::vector<std::string> lines;
  if (!ReadListFile(path, lines)) return false;
  // A file without the exact header is refused as a whole, while malformed lines after the header
  // are dropped one by one.
  if (lines.empty() || lines.front() != kHeader) return false;
  for (size_t i = 1; i < lines.size(); ++i)
    if (auto info = ParsePhotoInfoLine(lines[i])) infos.push_back(std::move(*info));
  return true;
}

bool WritePhotoInfo(const std::string& workFolder, const std::vector<PhotoInfo>& infos, std::string& errorMsg) {
  std::vector<std::string> lines = {kHeader};
  for (const PhotoInfo& info : infos) lines.push_back(FormatPhotoInfoLine(info));
  // The whole file is rewritten from infos, so an entry left out of infos disappears from it.
  return WriteFileAtomically(FolderOf(workFolder) + kPhotoInfoFileName, FormatListText(lines), errorMsg);
}

const PhotoInfo* FindPhotoInfo(const std::vector<PhotoInfo>& infos, const std::string& copyName) {
  for (const PhotoInfo& info : infos)
    if (info.copyName == copyName) return &info;
  return nullptr;
}

}  // namespace albumist
