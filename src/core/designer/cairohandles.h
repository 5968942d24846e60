/*
 * Wraps cairo and Pango objects in std::unique_ptr with deleters that call each library's own
 * release function, so a handle frees its object when it goes out of scope. The three
 * GObject-based Pango types share one deleter that drops a single reference.
 */
#pragma once
// Owning handles of cairo and Pango objects, so every surface, context and layout is released
// on every path out.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>

namespace albumist::cairohandles {

// g_object_unref releases one reference, so the pointer must own a reference it was given, not
// borrow one.
struct GObjectDeleter {
  void operator()(void* object) const { g_object_unref(object); }
};
struct FontDescDeleter {
  void operator()(PangoFontDescription* p) const { pango_font_description_free(p); }
};
struct SurfaceDeleter {
  void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
};
struct CairoDeleter {
  void operator()(cairo_t* p) const { cairo_destroy(p); }
};
struct FontOptionsDeleter {
  void operator()(cairo_font_options_t* p) const { cairo_font_options_destroy(p); }
};
using FontMapPtr = std::unique_ptr<PangoFontMap, GObjectDeleter>;
using ContextPtr = std::unique_ptr<PangoContext, GObjectDeleter>;
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectDeleter>;
using FontDescPtr = std::unique_ptr<PangoFontDescription, FontDescDeleter>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;
using FontOptionsPtr = std::unique_ptr<cairo_font_options_t, FontOptionsDeleter>;

}  // namespace albumist::cairohandles
