#pragma once
// When a photo was taken: the camera's EXIF DateTimeOriginal, else its DateTime (the last change
// the camera or an editor wrote), else the file's modification time. Read from the header only.
#include <string>

namespace albumist::images {

enum class CaptureTimeSource { Original, Changed, FileTime };

struct CaptureTime {
  // "YYYY-MM-DDTHH:MM:SS", the local time the camera wrote (no zone), so texts sort by time.
  std::string text;
  CaptureTimeSource source = CaptureTimeSource::FileTime;
};

// "exif-original", "exif-datetime", "file".
const char* CaptureTimeSourceName(CaptureTimeSource source);

// The EXIF text "YYYY:MM:DD HH:MM:SS" (anything may follow) as "YYYY-MM-DDTHH:MM:SS"; empty for
// a text of another shape, an impossible date and the all-zero placeholder cameras write.
std::string ExifTimeToText(const std::string& exifText);

// False with a message only when the file cannot be read at all; a file the image library cannot
// open still has its file time.
bool ReadCaptureTime(const std::string& path, CaptureTime& time, std::string& errorMsg);

}  // namespace albumist::images
