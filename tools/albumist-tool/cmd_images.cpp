// Photo copies: reduce, pack, turn and split pictures as the client does.
#include <ostream>

#include "imaging/imageroutines.h"
#include "foundation/textutils.h"
#include "foundation/numbertext.h"
#include "command.h"

namespace albumist::tool {
namespace {

// Writes `value` only when the text parses, leaving it untouched otherwise, and tells whether it
// parsed.
bool ParseInt(const std::string& text, int& value) {
  auto parsed = ParseInt32(text);
  if (parsed) value = *parsed;
  return parsed.has_value();
}

Registration scaleImage("scale-image", "SRC DST MAXW MAXH DEFAULTSCALE", [](Context& ctx) {
  int maxWidth = 0, maxHeight = 0;
  double defaultScale = 0;
  // The size check comes first, so the short-circuit never indexes past the arguments; a bad
  // number counts as a usage error, not a failure.
  if (ctx.args.size() != 5 || !ParseInt(ctx.args[2], maxWidth) || !ParseInt(ctx.args[3], maxHeight) ||
      !TextToDouble(ctx.args[4], defaultScale))
    return UsageError(ctx, "scale-image");
  ScaleOptions options;
  options.maxWidth = maxWidth;
  options.maxHeight = maxHeight;
  options.defaultScale = defaultScale;
  // Image limits are taken from the configuration for every command here.
  options.limits = ImageLimitsOf(ctx.app.config);
  std::string scaleText, secondText, errorMsg;
  // Only scaleText is printed; secondText is filled by the call but never shown.
  if (!ScaleImage(ctx.app.log, ctx.args[0], ctx.args[1], options, scaleText, secondText, errorMsg)) return Fail(ctx, errorMsg);
  ctx.out << scaleText << "\n";
  return 0;
});

Registration compressImage("compress-image", "SRC DST MAXW MAXH LIMIT QUALITY ORIENTATION", [](Context& ctx) {
  int maxWidth = 0, maxHeight = 0, quality = 0;
  std::optional<int64_t> limit;
  // `limit` is assigned inside the condition and holds a value only once that parse has succeeded,
  // so the later *limit is reached only with a parsed number.
  if (ctx.args.size() != 7 || !ParseInt(ctx.args[2], maxWidth) || !ParseInt(ctx.args[3], maxHeight) ||
      !(limit = ParseInt64(ctx.args[4])) || !ParseInt(ctx.args[5], quality))
    return UsageError(ctx, "compress-image");
  CompressOptions options;
  options.maxWidth = maxWidth;
  options.maxHeight = maxHeight;
  // The size limit is kept as 64-bit, so values beyond the int range can be given.
  options.sizeLimit = *limit;
  options.quality = quality;
  // The orientation argument is passed on as text, unchecked here.
  options.orientation = ctx.args[6];
  options.limits = ImageLimitsOf(ctx.app.config);
  std::string errorMsg;
  if (!CompressImage(ctx.app.log, ctx.args[0], ctx.args[1], options, errorMsg)) return Fail(ctx, errorMsg);
  return 0;
});

// Prints nothing on success; only the exit code and stderr tell the result.
Registration rotateCopy("rotate-copy", "PATH MARKER", [](Context& ctx) {
  if (ctx.args.size() != 2) return UsageError(ctx, "rotate-copy");
  std::string errorMsg;
  if (!MakeRotatedCopy(ctx.app.log, ctx.args[0], ctx.args[1], ImageLimitsOf(ctx.app.config), errorMsg)) return Fail(ctx, errorMsg);
  return 0;
});

// Takes three paths: the source, then where the left and right halves go.
Registration splitHalves("split-halves", "SRC LEFT RIGHT", [](Context& ctx) {
  if (ctx.args.size() != 3) return UsageError(ctx, "split-halves");
  std::string errorMsg;
  if (!SplitImageHalves(ctx.app.log, ctx.args[0], ctx.args[1], ctx.args[2], ImageLimitsOf(ctx.app.config), errorMsg)) return Fail(ctx, errorMsg);
  return 0;
});

}  // namespace
}  // namespace albumist::tool
