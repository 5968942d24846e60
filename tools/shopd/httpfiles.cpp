/*
 * Small response helpers. SendFile reads a whole file into the body, with a type chosen from its
 * extension. SendNotFound and SendText set a status and a UTF-8 plain-text body.
 */
#include "httpfiles.h"

#include "foundation/fileutils.h"
#include "foundation/textutils.h"

namespace albumist::shopd {

std::string ContentTypeOf(const std::string& file) {
  // The comparison uses the lower-cased name, so "PHOTO.JPG" gets "image/jpeg".
  const std::string f = albumist::ToLowerAscii(file);
  static const std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
      {".js", "application/javascript; charset=utf-8"}, {".json", "application/json; charset=utf-8"},
      {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"}, {".png", "image/png"}, {".svg", "image/svg+xml"},
      {".xml", "text/xml; charset=utf-8"}, {".ttf", "font/ttf"}, {".otf", "font/otf"},
      {".ttc", "font/collection"}, {".ico", "image/x-icon"}, {".txt", "text/plain; charset=utf-8"}};
  // The first suffix in table order wins. A name matching none is sent as
  // application/octet-stream.
  for (const auto& [ext, type] : kTypes)
    if (albumist::EndsWith(f, ext)) return type;
  return "application/octet-stream";
}

void SendFile(httplib::Response& res, const std::string& file) {
  std::string bytes;
  // A missing file and a failed read both answer 404.
  if (!albumist::FileExists(file) || !albumist::ReadFileBytes(file, bytes)) {
    SendNotFound(res);
    return;
  }
  res.status = 200;
  // The whole file is held in memory as the body rather than streamed.
  res.set_content(std::move(bytes), ContentTypeOf(file).c_str());
}

void SendNotFound(httplib::Response& res) { SendText(res, 404, "404 未找到该资源"); }

void SendText(httplib::Response& res, int status, const std::string& text) {
  res.status = status;
  res.set_content(text, "text/plain; charset=utf-8");
}

}  // namespace albumist::shopd
