/*
 * Receives photo uploads on one POST route. ReceivePhoto checks the user, both names and the
 * multipart body, writes the photo to the user's pattern folder, and records it in the store.
 * LogUpload then appends the resulting status for every post, refusals included.
 */
#include "uploadendpoint.h"

#include <fstream>
#include <mutex>

#include "foundation/fileutils.h"
#include "foundation/numbertext.h"
#include "foundation/safenames.h"
#include "foundation/textutils.h"
#include "httpfiles.h"

namespace albumist::shopd {

namespace {

// Every post that reaches the endpoint, in arrival order, one line each:
// "STATUS USER PATTERN FILEID". Reliability tests read it to see which photo was sent when.
void LogUpload(ShopContext& ctx, const httplib::Request& req, int status) {
  // A function-local mutex serialises appends from concurrent worker threads so that lines do not
  // interleave. The file is reopened in append mode for each post.
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::ofstream out(ctx.folders.data + kUploadLogName, std::ios::app | std::ios::binary);
  out << status << ' ' << req.get_param_value("user") << ' ' << req.get_param_value("storePattern") << ' '
      << albumist::ToLowerAscii(req.get_param_value("fileid")) << '\n';
}

// The answers of refusals never contain the file id: the uploader treats any answer that
// contains it as success.
void ReceivePhoto(ShopContext& ctx, const httplib::Request& req, httplib::Response& res) {
  const std::string user = req.get_param_value("user");
  const std::string pattern = req.get_param_value("storePattern");
  const std::string fileId = albumist::ToLowerAscii(req.get_param_value("fileid"));
  // The user parameter must parse as a positive integer naming an existing account; anything else
  // gets 403.
  auto userId = albumist::ParseInt64(user);
  if (!userId || *userId <= 0 || !ctx.store.UserById(*userId)) {
    SendText(res, 403, "error: unknown user");
    return;
  }
  // Both names become path parts, so both must pass IsSafeFileName before the folder path is
  // built.
  if (!albumist::IsSafeFileName(pattern) || !albumist::IsSafeFileName(fileId)) {
    SendText(res, 400, "error: bad storePattern or fileid");
    return;
  }
  if (!req.is_multipart_form_data() || !req.has_file("data")) {
    SendText(res, 400, "error: the photo must be sent as the multipart field \"data\"");
    return;
  }
  const auto file = req.get_file_value("data");
  if (file.content.empty()) {
    SendText(res, 400, "error: empty photo");
    return;
  }
  // For example, user 42, pattern p1 and file id abc.jpg give photos folder + "42/p1/abc.jpg". The
  // user part comes from the parsed number, so a user sent as 042 also lands in folder 42.
  const std::string folder = ctx.folders.photos + std::to_string(*userId) + "/" + pattern + "/";
  std::string errorMsg;
  if (!albumist::WriteFileAtomically(folder + fileId, file.content, errorMsg)) {
    SendText(res, 500, "error: cannot store the photo");
    return;
  }
  ctx.store.RecordPhoto({std::to_string(*userId), pattern, fileId, folder + fileId,
                         static_cast<int64_t>(file.content.size()), ""});
  // Only the success answer contains the lower-cased file id, and that is what the uploader looks
  // for.
  res.set_content("{\"result\":\"success\",\"fileid\":\"" + fileId + "\",\"size\":" +
                      std::to_string(file.content.size()) + "}",
                  "application/json; charset=utf-8");
}

}  // namespace

void RegisterUploadRoutes(Router& router, ShopContext& ctx) {
  router.Post("/PicInterFace/ClientPhotoUpload.aspx", [&ctx](const auto& req, auto& res) {
    ReceivePhoto(ctx, req, res);
    // The handler sets no status on success, so res.status is still -1 and the log records 200.
    LogUpload(ctx, req, res.status == -1 ? 200 : res.status);
  });
}

}  // namespace albumist::shopd
