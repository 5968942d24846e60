#pragma once
// Answers with files and texts.
#include <httplib.h>

#include <string>

namespace albumist::shopd {

// Content type by file extension.
std::string ContentTypeOf(const std::string& file);
// 200 with the file's bytes, or 404 when it cannot be read.
void SendFile(httplib::Response& res, const std::string& file);
void SendNotFound(httplib::Response& res);
void SendText(httplib::Response& res, int status, const std::string& text);

}  // namespace albumist::shopd
