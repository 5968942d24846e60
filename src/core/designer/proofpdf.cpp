/*
 * Turns a list of page pictures into a proof PDF, one page each. Each picture is read and reduced
 * with vips, copied into a cairo surface that also carries its JPEG, and drawn by DrawPage on a
 * PDF page sized to it, with captions below. WriteProofPdf streams the PDF through WriteChunk into
 * target + ".part". It renames that file over the target only when every page and the file write
 * succeeded, and removes it otherwise. PreviewPictures and ProofCaptions build the request's
 * inputs from a preview folder.
 */
#include "designer/proofpdf.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include <vips/vips8>

#include "designer/cairohandles.h"
#include "foundation/fileutils.h"
#include "imaging/imagecodec.h"

namespace albumist {
namespace {

using namespace cairohandles;
namespace fs = std::filesystem;

constexpr double kPointsPerInch = 72;
constexpr double kBandPoints = 26;    // the caption band under a page
constexpr double kMarginPoints = 18;  // around the picture
constexpr const char* kCaptionFont = "Noto Sans CJK SC, WenQuanYi Zen Hei, sans 8.5";

// One page's pixels ready for cairo, and the same pixels as JPEG for the PDF to embed.
struct PagePicture {
  SurfacePtr surface;
  std::string jpeg;  // owned here until cairo is done with the page
};

// Reads, flattens onto white and reduces a page picture; throws vips::VError.
vips::VImage PageImage(const std::string& path, int longestSide) {
  images::EnsureImageLibrary();
  // Sequential access reads the file once from top to bottom. The copy_memory at the end makes the
  // pixels addressable through data().
  vips::VImage image = vips::VImage::new_from_file(NormalizeSeparators(path).c_str(),
                                                   vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
  image = images::ToEightBitDisplay(image);
  // Flattening comes before the band check, so grey with alpha becomes one band and is then turned
  // to sRGB; the caller relies on exactly three bytes per pixel.
  if (image.has_alpha()) image = image.flatten(vips::VImage::option()->set("background", std::vector<double>{255, 255, 255}));
  if (image.bands() == 1) image = image.colourspace(VIPS_INTERPRETATION_sRGB);
  const int longest = std::max(image.width(), image.height());
  // Pictures are only reduced, never enlarged. 6000 x 4000 with longestSide 3000 gives a factor of
  // 0.5 and 3000 x 2000; 2000 x 1000 stays as it is.
  if (longest > longestSide) image = image.resize(static_cast<double>(longestSide) / longest);
  return image.copy_memory();
}

// The picture as a cairo surface (BGRA, as cairo keeps RGB24 on little-endian machines) with
// its JPEG attached, which the PDF then carries instead of raw pixels.
bool LoadPagePicture(const std::string& path, int longestSide, int jpegQuality, PagePicture& page, std::string& errorMsg) {
  try {
    vips::VImage image = PageImage(path, longestSide);
    const int width = image.width(), height = image.height();
    const auto* rgb = static_cast<const unsigned char*>(image.data());
    page.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    if (cairo_surface_status(page.surface.get()) != CAIRO_STATUS_SUCCESS) {
      errorMsg = "no memory for a page of " + std::to_string(width) + " x " + std::to_string(height);
      return false;
    }
    // cairo needs a flush before its pixel data is written directly and mark_dirty afterwards, or
    // it may draw from stale cached pixels.
    cairo_surface_flush(page.surface.get());
    unsigned char* out = cairo_image_surface_get_data(page.surface.get());
    const int stride = cairo_image_surface_get_stride(page.surface.get());
    for (int y = 0; y < height; ++y) {
      // Source rows are packed at width * 3 bytes, while target rows start every stride bytes,
      // which may be more than width * 4.
      const unsigned char* from = rgb + static_cast<size_t>(y) * width * 3;
      auto* to = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(y) * stride);
      // RGB24 keeps each pixel as one native 32-bit word with R, G and B in the low three bytes:
      // the bytes 0x12, 0x34, 0x56 become 0xFF123456.
      for (int x = 0; x < width; ++x, from += 3) to[x] = 0xFF000000u | (from[0] << 16) | (from[1] << 8) | from[2];
    }
    cairo_surface_mark_dirty(page.surface.get());
    void* buffer = nullptr;
    size_t length = 0;
    image.write_to_buffer(".jpg", &buffer, &length, vips::VImage::option()->set("Q", jpegQuality)->set("strip", true));
    page.jpeg.assign(static_cast<const char*>(buffer), length);
    g_free(buffer);
    cairo_surface_set_mime_data(page.surface.get(), CAIRO_MIME_TYPE_JPEG,
                                reinterpret_cast<const unsigned char*>(page.jpeg.data()), page.jpeg.size(), nullptr, nullptr);
    return true;
  } catch (const vips::VError& error) {
    errorMsg = "cannot read the page picture " + path + ": " + images::DescribeImageError(error);
    return false;
  }
}

void DrawCaption(cairo_t* cr, const std::string& text, double x, double y, double width, PangoAlignment alignment) {
  LayoutPtr layout(pango_cairo_create_layout(cr));
  FontDescPtr font(pango_font_description_from_string(kCaptionFont));
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_alignment(layout.get(), alignment);
  pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
  pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout.get());
}

// Draws one PDF page: the picture at the request's resolution, a hairline round it, the
// captions under it.
void DrawPage(cairo_surface_t* pdf, const PagePicture& page, const std::string& title, const std::string& caption, double dpi) {
  const int width = cairo_image_surface_get_width(page.surface.get());
  const int height = cairo_image_surface_get_height(page.surface.get());
  // At 150 dpi a 3000-pixel side becomes 3000 * 72 / 150 = 1440 points. With both margins the page
  // is 1476 points wide, and the caption band adds 26 points to its height.
  const double scale = kPointsPerInch / dpi;
  const double pictureWidth = width * scale, pictureHeight = height * scale;
  // The size is set before anything is drawn, so each page takes its own picture's size.
  cairo_pdf_surface_set_size(pdf, pictureWidth + 2 * kMarginPoints, pictureHeight + 2 * kMarginPoints + kBandPoints);
  CairoPtr cr(cairo_create(pdf));
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  cairo_save(cr.get());
  cairo_translate(cr.get(), kMarginPoints, kMarginPoints);
  cairo_scale(cr.get(), scale, scale);
  cairo_set_source_surface(cr.get(), page.surface.get(), 0, 0);
  cairo_paint(cr.get());
  cairo_restore(cr.get());
  cairo_set_source_rgb(cr.get(), 0.8, 0.78, 0.76);
  cairo_set_line_width(cr.get(), 0.5);
  // The rectangle is moved out by half the 0.5 line width, so the stroke's inner edge lies on the
  // picture's edge and covers none of its pixels.
  cairo_rectangle(cr.get(), kMarginPoints - 0.25, kMarginPoints - 0.25, pictureWidth + 0.5, pictureHeight + 0.5);
  cairo_stroke(cr.get());
  cairo_set_source_rgb(cr.get(), 0.35, 0.32, 0.3);
  const double bandTop = kMarginPoints + pictureHeight + 8;
  // The title takes the left 70 percent of the picture width and the caption the right 30 percent,
  // both 8 points below the picture.
  DrawCaption(cr.get(), title, kMarginPoints, bandTop, pictureWidth * 0.7, PANGO_ALIGN_LEFT);
  DrawCaption(cr.get(), caption, kMarginPoints + pictureWidth * 0.7, bandTop, pictureWidth * 0.3, PANGO_ALIGN_RIGHT);
  cairo_show_page(cr.get());
}

// cairo writes the PDF through this, so that a file that cannot be written is told, not lost.
cairo_status_t WriteChunk(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::FILE*>(closure);
  // A short write becomes CAIRO_STATUS_WRITE_ERROR, which the PDF surface keeps and WriteProofPdf
  // checks after finishing.
  return std::fwrite(data, 1, length, out) == length ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::vector<std::string> PreviewPictures(const std::string& previewFolder) {
  std::vector<std::string> pictures;
  const std::string folder = WithTrailingSlash(NormalizeSeparators(previewFolder));
  std::error_code ec;
  for (int i = 0;; ++i) {
    const std::string path = folder + std::to_string(i) + ".png";
    // Counting stops at the first missing number: 0.png, 1.png and 3.png give two pictures.
    // Through the error code, an unreadable folder gives an empty list instead of throwing.
    if (!fs::is_regular_file(fs::path(path), ec)) break;
    pictures.push_back(path);
  }
  return pictures;
}

std::vector<std::string> ProofCaptions(int booktype, int pictureCount) {
  std::vector<std::string> captions;
  // Type 17 and types 100 to 199 count as books. Four pictures of a book give the cover caption,
  // then pages 1 to 3; any other type numbers them 1 to 4.
  const bool book = booktype == 17 || (booktype >= 100 && booktype <= 199);
  for (int i = 0; i < pictureCount; ++i) {
    if (book && i == 0) captions.push_back("封面");
    else captions.push_back("第" + std::to_string(book ? i : i + 1) + "页");
  }
  return captions;
}

bool WriteProofPdf(const ProofPdfRequest& request, const ProofProgress& progress, std::string& errorMsg) {
  if (request.pictures.empty()) {
    errorMsg = "the work has no page pictures to put in a proof";
    return false;
  }
  const fs::path target(NormalizeSeparators(request.target));
  // The PDF is written beside the target, so an earlier file at the target stays intact until the
  // new one is complete.
  const fs::path partial = fs::path(target).concat(".part");
  std::error_code ec;
  if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);
  bool written = false;
  {
    // The enclosing block closes the file through FileCloser before the rename below, so only a
    // closed file is moved into place.
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(partial.c_str(), "wb"));
    if (!out) {
      errorMsg = "cannot write " + request.target;
      return false;
    }
    // The page size given here is only a starting size, because DrawPage resizes every page before
    // drawing on it.
    SurfacePtr pdf(cairo_pdf_surface_create_for_stream(WriteChunk, out.get(), 595, 842));
    cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_TITLE, request.title.c_str());
    cairo_pdf_surface_set_metadata(pdf.get(), CAIRO_PDF_METADATA_CREATOR, "Albumist");
    const int total = static_cast<int>(request.pictures.size());
    bool stopped = false, failed = false;
    // The first picture that fails to load leaves its message in errorMsg and ends the loop; pages
    // already drawn are dropped with the partial file.
    for (int i = 0; i < total && !failed && !stopped; ++i) {
      PagePicture page;
      if (!LoadPagePicture(request.pictures[i], request.longestSide, request.jpegQuality, page, errorMsg)) {
        failed = true;
        break;
      }
      const std::string caption = i < static_cast<int>(request.captions.size()) ? request.captions[i] : "第" + std::to_string(i + 1) + "页";
      // The caption ends with position and count after a wide space, so the third of five pages
      // ends in "3 / 5".
      DrawPage(pdf.get(), page, request.title, caption + "　" + std::to_string(i + 1) + " / " + std::to_string(total), request.dpi);
      if (progress && !progress(i + 1, total)) stopped = true;
    }
    // Finishing is needed even after a stop or failure. It flushes the remaining PDF through
    // WriteChunk, and only after it does the status report write errors.
    cairo_surface_finish(pdf.get());
    const cairo_status_t status = cairo_surface_status(pdf.get());
    if (stopped) errorMsg = "stopped";
    else if (!failed && status != CAIRO_STATUS_SUCCESS) errorMsg = std::string("cannot write the PDF: ") + cairo_status_to_string(status);
    // fflush pushes the C library's buffer to the file, so an error such as a full disk shows here
    // rather than being lost at close.
    written = !stopped && !failed && status == CAIRO_STATUS_SUCCESS && std::fflush(out.get()) == 0;
  }
  if (written) {
    fs::rename(partial, target, ec);
    if (!ec) return true;
    errorMsg = "cannot put the PDF in place: " + ec.message();
  }
  // This is reached on every failure, including a failed rename, so no partial file is left.
  fs::remove(partial, ec);
  return false;
}

}  // namespace albumist
