/*
 * Registers the download routes on a Router. A picture request checks its key, then serves a font
 * thumbnail, the original, or a scaled copy. The scaled copy is made on the first request into a
 * folder named by the normalised scale text and reused afterwards. File-tree routes resolve the
 * rest of the path inside a fixed folder, and the print-settings XML is captured by its handler at
 * registration.
 */
#include "resourcehost.h"

#include "foundation/fileutils.h"
#include "foundation/safenames.h"
#include "httpfiles.h"
#include "pictures.h"

namespace albumist::shopd {

namespace {

// getImg.ashx?key=K&s=S: the picture K at scale S; without S a font picture (or the picture at
// full size).
void SendResource(const ShopContext& ctx, const httplib::Request& req, httplib::Response& res) {
  const std::string key = req.get_param_value("key");
  // A key failing IsSafeFileName answers 404 before any path is built from it.
  if (!albumist::IsSafeFileName(key)) {
    SendNotFound(res);
    return;
  }
  const std::string original = ctx.folders.resources + "originals/" + key;
  if (!req.has_param("s")) {
    const std::string fontThumb = ctx.folders.fontThumbs + key;
    // Without "s", a font thumbnail with the same key wins over the original. If neither exists,
    // SendFile answers 404.
    SendFile(res, albumist::FileExists(fontThumb) ? fontThumb : original);
    return;
  }
  const std::string scale = NormalizeScaleText(req.get_param_value("s"));
  if (scale.empty() || !albumist::FileExists(original)) {
    SendNotFound(res);
    return;
  }
  // For example, key "a.jpg" with s=.50 is cached under the resources folder as "0.5000/a.jpg",
  // shared with s=0.5.
  const std::string cached = ctx.folders.resources + scale + "/" + key;
  std::string errorMsg;
  // The scaled copy is made only when absent. A failed scaling answers 500 with the libvips
  // message.
  if (!albumist::FileExists(cached) && !MakeScaledPicture(original, scale, cached, errorMsg)) {
    SendText(res, 500, errorMsg);
    return;
  }
  SendFile(res, cached);
}

void SendInside(const std::string& folder, const std::string& relative, httplib::Response& res) {
  // When JoinInside gives no path, the answer is 404.
  auto path = albumist::JoinInside(folder, relative);
  if (!path) {
    SendNotFound(res);
    return;
  }
  SendFile(res, *path);
}

}  // namespace

void RegisterResourceRoutes(Router& router, ShopContext& ctx, std::string printSettingsXml) {
  router.Get("/getImg.ashx", [&ctx](const auto& req, auto& res) { SendResource(ctx, req, res); });
  router.GetPrefix("/FontFiles/", [&ctx](const auto& req, auto& res) {
    SendInside(ctx.folders.fonts, PathRest(req, "/FontFiles/"), res);
  });
  router.GetPrefix("/ProductThumbs/", [&ctx](const auto& req, auto& res) {
    SendInside(ctx.folders.thumbs, PathRest(req, "/ProductThumbs/"), res);
  });
  router.Get("/images/index.jpg", [&ctx](const auto&, auto& res) { SendFile(res, ctx.folders.thumbs + "index.jpg"); });
  // The XML is moved into the lambda, so the handler owns its text for as long as the route is
  // kept.
  router.Get("/WebEditor/printingGoods.aspx", [xml = std::move(printSettingsXml)](const auto&, auto& res) {
    res.set_content(xml, "text/xml; charset=utf-8");
  });
}

}  // namespace albumist::shopd
