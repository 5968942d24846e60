#include "designer/textimage.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "designer/cairohandles.h"
#include "foundation/digest.h"
#include "foundation/fileutils.h"
#include "foundation/fonts.h"
#include "foundation/numbertext.h"
#include "foundation/textutils.h"

namespace albumist {
namespace {

using namespace cairohandles;

// One font map for every picture: a new one opens and measures its fonts again, which costs
// more than the drawing. It is made anew once fonts were installed since (the application's
// font set grew), so a font fetched for the work draws at once. A map serves one drawing at a
// time.
class SharedFontMap {
 public:
  // The map, current as of now; `lock` must hold `mutex`.
  PangoFontMap* Current(const std::unique_lock<std::mutex>& lock) {
    (void)lock;
    const int fonts = ApplicationFonts();
    if (!map || fonts != applicationFonts) {
      map.reset(pango_cairo_font_map_new());
      applicationFonts = fonts;
    }
    return map.get();
  }

  std::mutex mutex;

 private:
  static int ApplicationFonts() {
    const FcFontSet* set = FcConfigGetFonts(nullptr, FcSetApplication);
    return set ? set->nfont : 0;
  }

  FontMapPtr map;
  int applicationFonts = -1;
};

SharedFontMap& FontMaps() {
  static SharedFontMap shared;
  return shared;
}

bool IsInstalled(const std::string& family) {
  for (const auto& installed : InstalledFontFamilies())
    if (EqualsIgnoreCaseAscii(installed, family)) return true;
  return false;
}

// The families Pango should draw with: the element's own (for the fallback name, when no font
// of that name is installed, a face with the Chinese glyphs the name promises), then that
// Chinese face for whatever glyphs the first lacks. Vertical lines need it too: a face without
// the ideographs has no vertical metrics for them.
std::string DrawingFamilies(const std::string& family) {
  const std::string cjk = FontFamilyForLanguage("zh-cn");
  if (cjk.empty()) return family;
  if (family == kFallbackFontFamily && !IsInstalled(family)) return cjk;
  return family + "," + cjk;
}

PangoAlignment Alignment(const std::string& align) {
  if (EqualsIgnoreCaseAscii(align, "left")) return PANGO_ALIGN_LEFT;
  if (EqualsIgnoreCaseAscii(align, "right")) return PANGO_ALIGN_RIGHT;
  return PANGO_ALIGN_CENTER;
}

// Offset of a line of `extent` in a box of `room`: near, far or centred.
double Place(PangoAlignment alignment, double room, double extent) {
  if (alignment == PANGO_ALIGN_LEFT) return 0;
  if (alignment == PANGO_ALIGN_RIGHT) return room - extent;
  return (room - extent) / 2;
}

// Pango measures in 1/1024 pixel in an int, which overflows past about two million pixels,
// before any extent could be checked. No glyph is wider than two font sizes per byte of its
// UTF-8 form, nor a line taller than two font sizes: texts that could come near are refused.
bool FitsPangoUnits(const std::string& drawn, int32_t size) {
  constexpr double kMaxExtent = 1'000'000;
  size_t lines = 1, longestLine = 0, lineStart = 0;
  for (size_t i = 0; i <= drawn.size(); ++i) {
    if (i < drawn.size() && drawn[i] != '\n') continue;
    longestLine = std::max(longestLine, i - lineStart);
    lineStart = i + 1;
    if (i < drawn.size()) ++lines;
  }
  return 2.0 * size * double(longestLine) <= kMaxExtent && 2.0 * size * double(lines) <= kMaxExtent;
}

bool Draw(const std::string& path, const PText& text) {
  const int32_t size = ParseInt32(text.FontSize, IntegerForm::CutFraction).value_or(0);
  if (size <= 0 || size > kMaxTextImageFontSize) return false;

  std::unique_lock lock(FontMaps().mutex);
  ContextPtr context(pango_font_map_create_context(FontMaps().Current(lock)));
  FontOptionsPtr options(cairo_font_options_create());
  cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_SLIGHT);
  pango_cairo_context_set_font_options(context.get(), options.get());
  if (text.DirectionVertical) {
    // Vertical lines as Chinese is written: ideographs upright, Latin turned with the line.
    pango_context_set_base_gravity(context.get(), PANGO_GRAVITY_EAST);
    pango_context_set_gravity_hint(context.get(), PANGO_GRAVITY_HINT_NATURAL);
  }

  FontDescPtr font(pango_font_description_new());
  pango_font_description_set_family(font.get(), DrawingFamilies(text.FontFamily).c_str());
  pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
  pango_font_description_set_weight(font.get(), text.FontBold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);

  LayoutPtr layout(pango_layout_new(context.get()));
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_width(layout.get(), -1);  // no wrapping
  const PangoAlignment alignment = Alignment(text.FontAlign);
  pango_layout_set_alignment(layout.get(), alignment);
  const std::string drawn = ReplaceAll(text.Text, "&amp;", "&");
  if (!FitsPangoUnits(drawn, size)) return false;
  pango_layout_set_text(layout.get(), drawn.c_str(), static_cast<int>(drawn.size()));

  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
  const double along = logical.width, across = logical.height;
  const double measuredWidth = text.DirectionVertical ? across : along;
  const double measuredHeight = text.DirectionVertical ? along : across;
  // Bounded while still in floating point: a long text's extent need not fit an int.
  const double widthPixels = std::max(1.0, std::floor(size / 4.0 + measuredWidth));
  const double heightPixels = std::max(1.0, std::floor(size / 4.0 + measuredHeight));
  if (widthPixels * heightPixels > double(kMaxTextImagePixels)) return false;
  const int width = static_cast<int>(widthPixels), height = static_cast<int>(heightPixels);

  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
  CairoPtr cr(cairo_create(surface.get()));
  const uint32_t argb = text.FontColor - 0x1000000u;
  cairo_set_source_rgba(cr.get(), ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                        ((argb >> 24) & 0xFF) / 255.0);
  pango_cairo_update_layout(cr.get(), layout.get());
  if (text.DirectionVertical) {
    // Turned a quarter clockwise: lines run down the picture, the first one at its right edge.
    cairo_translate(cr.get(), width, Place(alignment, height, along));
    cairo_rotate(cr.get(), M_PI / 2);
  } else {
    cairo_translate(cr.get(), Place(alignment, width, along), 0);
  }
  cairo_translate(cr.get(), -logical.x, -logical.y);
  pango_cairo_show_layout(cr.get(), layout.get());
  cairo_surface_flush(surface.get());

  // Written beside the target and renamed, so the movie never loads half a picture.
  const std::string partial = path + ".~" + NewGuidKey();
  if (cairo_surface_write_to_png(surface.get(), partial.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    return false;
  }
  std::error_code renamed, ignored;
  std::filesystem::rename(partial, path, renamed);
  if (renamed) std::filesystem::remove(partial, ignored);
  return !renamed;
}

}  // namespace

bool RenderTextImage(const std::string& fileName, const std::string& folder, PText& text, bool retry) {
  if (!IsInstalled(text.FontFamily)) text.FontFamily = kFallbackFontFamily;
  if (Draw(WithTrailingSlash(folder) + fileName, text)) return true;
  if (!retry) return false;
  text.FontFamily = kFallbackFontFamily;
  return RenderTextImage(fileName, folder, text, false);
}

}  // namespace albumist
