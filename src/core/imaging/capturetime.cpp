/*
 * Finds when a photo was taken. The file is first checked with stat, so that a missing file is the
 * only failure. libvips then opens the file for its header, and the two EXIF date fields are tried
 * in order, each normalised by ExifTimeToText. When neither gives a usable value, or the file
 * cannot be decoded, the file's modification time is used, formatted as local time in the same
 * text shape.
 */
#include "imaging/capturetime.h"

#include <sys/stat.h>

#include <cctype>
#include <chrono>

#include "foundation/fileutils.h"
#include "foundation/localtime.h"
#include "imaging/imagecodec.h"

namespace albumist::images {
namespace {

// Any non-digit gives -1, which every range check in ExifTimeToText rejects. The caller has
// already checked that the text is long enough.
int Number(const std::string& text, size_t at, size_t length) {
  int value = 0;
  for (size_t i = at; i < at + length; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// libvips gives an EXIF field as its value followed by a description in brackets.
std::string ExifField(const vips::VImage& image, const char* name) {
  // A type of 0 means the field is absent. A field libvips cannot read as a string is treated as
  // absent too.
  if (image.get_typeof(name) == 0) return {};
  try {
    return image.get_string(name);
  } catch (const vips::VError&) {
    return {};
  }
}

}  // namespace

const char* CaptureTimeSourceName(CaptureTimeSource source) {
  switch (source) {
    case CaptureTimeSource::Original: return "exif-original";
    case CaptureTimeSource::Changed: return "exif-datetime";
    case CaptureTimeSource::FileTime: return "file";
  }
  // Reached only for a value outside the enumeration.
  return "file";
}

std::string ExifTimeToText(const std::string& exifText) {
  if (exifText.size() < 19 || exifText[4] != ':' || exifText[7] != ':' || exifText[10] != ' ' ||
      exifText[13] != ':' || exifText[16] != ':')
    return {};
  const int year = Number(exifText, 0, 4), month = Number(exifText, 5, 2), day = Number(exifText, 8, 2);
  const int hour = Number(exifText, 11, 2), minute = Number(exifText, 14, 2), second = Number(exifText, 17, 2);
  // The day is checked only against 31, whatever the month, and the second may be 60. The all-zero
  // placeholder fails the year check, and a -1 from Number fails its field's check.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 60)
    return {};
  std::string text = exifText.substr(0, 19);
  text[4] = text[7] = '-';
  // Only the separators change, so "YYYY:MM:DD HH:MM:SS" becomes "YYYY-MM-DDTHH:MM:SS", and
  // anything after the 19th character is dropped.
  text[10] = 'T';
  return text;
}

bool ReadCaptureTime(const std::string& path, CaptureTime& time, std::string& errorMsg) {
  const std::string file = NormalizeSeparators(path);
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) {
    errorMsg = "no such picture: " + path;
    return false;
  }
  // An unrecognised format skips straight to the file time.
  if (auto format = SniffImageFormat(file)) {
    try {
      // Sequential access is enough, since only header metadata is read.
      vips::VImage image = OpenImage(file, *format, true);
      const std::pair<const char*, CaptureTimeSource> fields[] = {
          {"exif-ifd2-DateTimeOriginal", CaptureTimeSource::Original},
          {"exif-ifd0-DateTime", CaptureTimeSource::Changed}};
      for (const auto& [name, source] : fields) {
        std::string text = ExifTimeToText(ExifField(image, name));
        if (text.empty()) continue;
        time = {std::move(text), source};
        return true;
      }
    } catch (const vips::VError&) {
      // Unreadable pixels still have a file time.
    }
  }
  // Only whole seconds of the modification time are kept.
  const auto when = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
  time = {FormatLocalTime("%Y-%m-%dT%H:%M:%S", when), CaptureTimeSource::FileTime};
  return true;
}

}  // namespace albumist::images
