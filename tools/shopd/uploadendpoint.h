#pragma once
// /PicInterFace/ClientPhotoUpload.aspx?user=&storePattern=&fileid=: one multipart field
// "data" with the photo. The photo is kept per user and store pattern, and the answer names
// the file id so that the uploader knows it arrived.
#include "router.h"
#include "shopcontext.h"

namespace albumist::shopd {

// The post log in the data folder (see LogUpload).
inline constexpr const char* kUploadLogName = "uploads.log";

void RegisterUploadRoutes(Router& router, ShopContext& ctx);

}  // namespace albumist::shopd
