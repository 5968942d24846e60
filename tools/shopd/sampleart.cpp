/*
 * Builds the demo shop's artwork as SVG text: template backgrounds, frames, masks and stickers,
 * product thumbnails and the index picture. Each drawing is assembled from printf-formatted
 * fragments by Fmt and opened by SvgOpen. BuildArtworks pairs every drawing with a file key, kind,
 * title and size, and SampleArtworks builds that list once, handing out the same vector
 * afterwards. Nothing here renders pixels; each function returns markup text.
 */
#include "sampleart.h"

#include <cmath>
#include <cstdio>

namespace albumist::shopd {

namespace {

// Each call formats into a 4096-byte buffer, and snprintf cuts longer output to 4095 characters.
// So each single fragment must stay below that length, while whole drawings grow by appending
// fragments.
std::string Fmt(const char* pattern, auto... values) {
  char buf[4096];
  std::snprintf(buf, sizeof buf, pattern, values...);
  return buf;
}

// Width, height and viewBox use the same numbers, so one user unit is one pixel at the drawing's
// own size.
std::string SvgOpen(int w, int h) {
  return Fmt("<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d' viewBox='0 0 %d %d'>", w, h, w, h);
}

// Spliced into text elements as a complete attribute. The family list ends in the generic
// sans-serif.
constexpr const char* kFont = "font-family=\"Noto Sans CJK SC, WenQuanYi Zen Hei, sans-serif\"";

// Soft gradient with a few blurred light circles: the look of a page of a photo book.
std::string BokehBackground(int w, int h, const char* from, const char* to, const char* light, unsigned seed) {
  std::string s = SvgOpen(w, h);
  s += Fmt("<defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='1'><stop offset='0' stop-color='%s'/>"
           "<stop offset='1' stop-color='%s'/></linearGradient>"
           "<radialGradient id='b'><stop offset='0' stop-color='%s' stop-opacity='0.55'/>"
           "<stop offset='1' stop-color='%s' stop-opacity='0'/></radialGradient></defs>",
           from, to, light, light);
  s += Fmt("<rect width='%d' height='%d' fill='url(#g)'/>", w, h);
  // A fixed seed gives the same circles on every run, so regenerated files stay identical.
  unsigned x = seed;
  for (int i = 0; i < 14; ++i) {
    // One linear congruential step per value. Unsigned overflow wraps, so the arithmetic is well
    // defined.
    x = x * 1103515245u + 12345u;
    // The low 8 bits are dropped before the modulo, because the low bits of such a generator
    // repeat with short periods.
    int cx = static_cast<int>((x >> 8) % static_cast<unsigned>(w));
    x = x * 1103515245u + 12345u;
    int cy = static_cast<int>((x >> 8) % static_cast<unsigned>(h));
    x = x * 1103515245u + 12345u;
    // The radius runs from h/12 to h/12 + h/5 - 1, which is 100 to 339 for h = 1200. w must be at
    // least 1 and h at least 5 so that no modulo is by zero.
    int r = h / 12 + static_cast<int>((x >> 8) % static_cast<unsigned>(h / 5));
    s += Fmt("<circle cx='%d' cy='%d' r='%d' fill='url(#b)'/>", cx, cy, r);
  }
  return s + "</svg>";
}

std::string DotsBackground(int w, int h, const char* base, const char* dot, int step) {
  std::string s = SvgOpen(w, h);
  // One tile of step x step holds a dot of radius step/7 in the middle and quarter dots of radius
  // step/10 at corners (0,0) and (step,step). For example, step 160 gives radius 22 in the centre
  // and 16 at the corners.
  s += Fmt("<defs><pattern id='p' width='%d' height='%d' patternUnits='userSpaceOnUse'>"
           "<circle cx='%d' cy='%d' r='%d' fill='%s'/><circle cx='0' cy='0' r='%d' fill='%s'/>"
           "<circle cx='%d' cy='%d' r='%d' fill='%s'/></pattern></defs>",
           step, step, step / 2, step / 2, step / 7, dot, step / 10, dot, step, step, step / 10, dot);
  // The base colour is painted first, then the pattern over the whole area.
  s += Fmt("<rect width='%d' height='%d' fill='%s'/><rect width='%d' height='%d' fill='url(#p)'/>", w, h, base, w, h);
  return s + "</svg>";
}

std::string StripesBackground(int w, int h, const char* base, const char* stripe, int step) {
  std::string s = SvgOpen(w, h);
  // Each tile is half filled by a band step/2 wide and the pattern is turned 35 degrees. The
  // result is slanted stripes step/2 wide with equal gaps, drawn at opacity 0.6 over the base.
  s += Fmt("<defs><pattern id='p' width='%d' height='%d' patternUnits='userSpaceOnUse' patternTransform='rotate(35)'>"
           "<rect width='%d' height='%d' fill='%s'/></pattern></defs>",
           step, step, step / 2, step, stripe);
  s += Fmt("<rect width='%d' height='%d' fill='%s'/><rect width='%d' height='%d' fill='url(#p)' opacity='0.6'/>", w,
           h, base, w, h);
  // A paper-like band across the middle for titles.
  s += Fmt("<rect x='0' y='%d' width='%d' height='%d' fill='#ffffff' opacity='0.55'/>", h * 2 / 5, w, h / 5);
  return s + "</svg>";
}

std::string FloralBackground(int w, int h, const char* base, const char* petal, const char* heart) {
  std::string s = SvgOpen(w, h);
  s += Fmt("<rect width='%d' height='%d' fill='%s'/>", w, h, base);
  // 18 flowers in 3 rows of 6.
  const int cols = 6, rows = 3;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // Odd rows shift half a column. For w = 2400, row 0 has centres 200, 600, ..., 2200 and row
      // 1 has 400, ..., 2400, so its last flower sits on the right edge. Rows are at 200, 600 and
      // 1000 for h = 1200.
      int cx = (c * 2 + 1 + (r % 2)) * w / (cols * 2), cy = (r * 2 + 1) * h / (rows * 2);
      // Petal length h/14, which is 85 for h = 1200.
      int pr = h / 14;
      // Each flower is turned by (r*40 + c*25) mod 90 degrees, so neighbours differ.
      s += Fmt("<g transform='translate(%d %d) rotate(%d)' opacity='0.8'>", cx, cy, (r * 40 + c * 25) % 90);
      // Five petals 72 degrees apart. Each is an ellipse pr/2 by pr, centred pr above the heart.
      for (int k = 0; k < 5; ++k)
        s += Fmt("<ellipse cx='0' cy='-%d' rx='%d' ry='%d' fill='%s' transform='rotate(%d)'/>", pr, pr / 2, pr, petal,
                 k * 72);
      s += Fmt("<circle r='%d' fill='%s'/></g>", pr / 2, heart);
    }
  return s + "</svg>";
}

// One month of a wall calendar, grid and numbers drawn into the background.
std::string CalendarBackground(int w, int h, int month, const char* accent) {
  // February has 28 days, as 2013 is not a leap year.
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Weekday of the 1st in 2013 (0 = Sunday).
  static const int kFirst[] = {2, 5, 5, 1, 3, 6, 1, 4, 0, 2, 5, 0};
  std::string s = SvgOpen(w, h);
  s += Fmt("<rect width='%d' height='%d' fill='#fffdf8'/>", w, h);
  s += Fmt("<rect x='0' y='0' width='%d' height='%d' fill='%s' opacity='0.12'/>", w, h * 3 / 5, accent);
  // For 1800x1200: top = 720 + 30 = 750, left = 900, cw = (900 - 90) / 7 = 115 and rh = (1200 -
  // 750 - 60) / 7 = 55. The grid fills the right half below the tinted upper three fifths.
  const int top = h * 3 / 5 + h / 40, left = w / 2, cw = (w / 2 - w / 20) / 7, rh = (h - top - h / 20) / 7;
  // The title sits at the left in type two rows high, with its baseline two rows below the grid
  // top.
  s += Fmt("<text x='%d' y='%d' font-size='%d' fill='%s' %s font-weight='bold'>2013 · %d月</text>", w / 20,
           top + rh * 2, rh * 2, accent, kFont, month);
  static const char* kWeek[] = {"日", "一", "二", "三", "四", "五", "六"};
  // Weekday names go in row 0, with Sunday and Saturday in the accent colour.
  for (int d = 0; d < 7; ++d)
    s += Fmt("<text x='%d' y='%d' font-size='%d' fill='%s' %s text-anchor='middle'>%s</text>", left + d * cw + cw / 2,
             top + rh * 2 / 3, rh / 2, d == 0 || d == 6 ? accent : "#555555", kFont, kWeek[d]);
  // month must be 1 to 12, as it indexes both tables. Days start in row 1, at the column of the
  // 1st's weekday.
  int col = kFirst[month - 1], row = 1;
  for (int day = 1; day <= kDays[month - 1]; ++day) {
    s += Fmt("<text x='%d' y='%d' font-size='%d' fill='%s' %s text-anchor='middle'>%d</text>", left + col * cw + cw / 2,
             top + row * rh + rh * 2 / 3, rh / 2, col == 0 || col == 6 ? accent : "#333333", kFont, day);
    // After Saturday the next day wraps to Sunday of the next row. A month can reach row 6, the
    // seventh of the seven rows rh divides the height into.
    if (++col == 7) {
      col = 0;
      ++row;
    }
  }
  return s + "</svg>";
}

// A month page of a desk calendar without its grid: the designer lays the month out in the
// light panel at the bottom right (the template's calendar area).
std::string CalendarPageBackground(int w, int h, const char* accent) {
  std::string s = SvgOpen(w, h);
  s += Fmt("<rect width='%d' height='%d' fill='#fffdf8'/>", w, h);
  // The tinted band covers the top 9/16 of the page.
  s += Fmt("<rect x='0' y='0' width='%d' height='%d' fill='%s' opacity='0.12'/>", w, h * 9 / 16, accent);
  // For 1800x1200 the panel is at (881, 675), 881 wide and 506 high. It ends 19 px above the
  // bottom and 38 px from the right edge.
  s += Fmt("<rect x='%d' y='%d' width='%d' height='%d' rx='%d' fill='#ffffff' stroke='%s' stroke-opacity='0.35' "
           "stroke-width='3'/>", w * 47 / 96, h * 9 / 16, w * 47 / 96, h * 27 / 64, w / 90, accent);
  return s + "</svg>";
}

// The sheet of a year calendar: a frame of colour round twelve light month panels and the
// photo's place in the middle.
std::string YearCalendarBackground(int w, int h, const char* accent, const char* light) {
  std::string s = SvgOpen(w, h);
  s += Fmt("<rect width='%d' height='%d' fill='%s'/>", w, h, light);
  s += Fmt("<rect x='0' y='0' width='%d' height='%d' fill='%s' opacity='0.18'/>", w, h / 8, accent);
  // For 1800x2400: left 60, top 300, and cells 420 wide and 510 high.
  const int left = w / 30, top = h / 8, cw = (w - 2 * left) / 4, ch = (h - top - h / 40) / 4;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      // The middle 2x2 cells of the 4x4 grid are left out for the photo, leaving twelve month
      // panels. Each panel is inset 6 px within its cell.
      if ((r == 1 || r == 2) && (c == 1 || c == 2)) continue;
      s += Fmt("<rect x='%d' y='%d' width='%d' height='%d' rx='%d' fill='#ffffff' opacity='0.85'/>", left + c * cw + 6,
               top + r * ch + 6, cw - 12, ch - 12, cw / 20);
    }
  return s + "</svg>";
}

// Frames: an opaque border around a transparent window (even-odd fill).
std::string FrameSvg(int w, int h, int border, const char* outer, const char* inner, bool film) {
  std::string s = SvgOpen(w, h);
  // Two subpaths: the whole canvas and the rectangle inset by border. With even-odd fill the inner
  // one becomes a hole, the transparent window.
  s += Fmt("<path fill-rule='evenodd' fill='%s' d='M0 0H%dV%dH0Z M%d %dV%dH%dV%dZ'/>", outer, w, h, border, border,
           h - border, w - border, border);
  // A thin line at two thirds of the border width, with a stroke of at least 2 px. For example,
  // border 48 gives a stroke of 4 at an inset of 32.
  s += Fmt("<rect x='%d' y='%d' width='%d' height='%d' fill='none' stroke='%s' stroke-width='%d'/>", border * 2 / 3,
           border * 2 / 3, w - border * 4 / 3, h - border * 4 / 3, inner, std::max(2, border / 10));
  // Film frames add light sprocket holes along the top and bottom, one every border pixels. For
  // border 70 the holes are 35 wide and 23 high, starting at x = 35 and stepping 70 while x < 765.
  if (film)
    for (int x = border / 2; x < w - border / 2; x += border)
      s += Fmt("<rect x='%d' y='%d' width='%d' height='%d' rx='4' fill='#f4f4f4'/><rect x='%d' y='%d' width='%d' "
               "height='%d' rx='4' fill='#f4f4f4'/>",
               x, border / 5, border / 2, border / 3, x, h - border / 5 - border / 3, border / 2, border / 3);
  return s + "</svg>";
}

// The shape alone on a transparent canvas; the callers' shapes are white where the photo shows.
std::string MaskSvg(int w, int h, const std::string& shape) { return SvgOpen(w, h) + shape + "</svg>"; }

std::string HeartPath(int w, int h, const char* fill) {
  // Two cubic curves run from the bottom point (w/2, 9h/10) up to the notch at (w/2, h/4) and
  // back. Their control points lie outside the canvas, at negative x and beyond w, which rounds
  // the lobes.
  return Fmt("<path fill='%s' d='M%d %d C%d %d %d %d %d %d C%d %d %d %d %d %d Z'/>", fill, w / 2, h * 9 / 10, -w / 10,
             h / 2, w / 4, -h / 10, w / 2, h / 4, w * 3 / 4, -h / 10, w * 11 / 10, h / 2, w / 2, h * 9 / 10);
}

std::string StarPoints(int cx, int cy, int outer, int inner, int points) {
  std::string p;
  for (int i = 0; i < points * 2; ++i) {
    // Starts at the top (-pi/2) and makes 2*points vertices, alternating outer and inner radius.
    // Five points give 10 vertices 36 degrees apart, with coordinates truncated to whole pixels.
    double a = M_PI * i / points - M_PI / 2;
    int r = i % 2 ? inner : outer;
    p += Fmt("%d,%d ", cx + static_cast<int>(r * std::cos(a)), cy + static_cast<int>(r * std::sin(a)));
  }
  return p;
}

std::string StampSvg(int size, const std::string& body) {
  // A drop shadow: the alpha is blurred, moved 3 right and 5 down, scaled to 30% opacity and
  // merged under the original. The filter region is widened 20% on each side so the shadow is not
  // cut off at the element's box.
  return SvgOpen(size, size) +
         "<defs><filter id='s' x='-20%' y='-20%' width='140%' height='140%'><feGaussianBlur in='SourceAlpha' "
         "stdDeviation='4'/><feOffset dx='3' dy='5'/><feComponentTransfer><feFuncA type='linear' slope='0.3'/>"
         "</feComponentTransfer><feMerge><feMergeNode/><feMergeNode in='SourceGraphic'/></feMerge></filter></defs>"
         "<g filter='url(#s)'>" +
         body + "</g></svg>";
}

std::vector<SampleArt> BuildArtworks() {
  std::vector<SampleArt> art;
  // The w and h stored with each entry are given separately from the numbers passed to the drawing
  // function, so both must be changed together.
  auto add = [&](std::string key, ArtKind kind, std::string title, int w, int h, std::string svg) {
    art.push_back({std::move(key), kind, std::move(title), w, h, std::move(svg)});
  };
  // Photo book spreads (2400 x 1200 at print size).
  add("2013052014book_cover.jpg", ArtKind::Background, "暖阳封面", 2400, 1200,
      BokehBackground(2400, 1200, "#f6d365", "#fda085", "#ffffff", 7));
  add("2013052014book_spread1.jpg", ArtKind::Background, "晨雾蓝", 2400, 1200,
      BokehBackground(2400, 1200, "#e0f2ff", "#a6c8ff", "#ffffff", 11));
  add("2013052014book_spread2.jpg", ArtKind::Background, "糖果圆点", 2400, 1200,
      DotsBackground(2400, 1200, "#fff4f0", "#ffb8a8", 160));
  add("2013052014book_spread3.jpg", ArtKind::Background, "花园小径", 2400, 1200,
      FloralBackground(2400, 1200, "#f3f9ee", "#b8dca0", "#f7c948"));
  add("2013052014book_spread4.jpg", ArtKind::Background, "薄荷条纹", 2400, 1200,
      StripesBackground(2400, 1200, "#eafaf4", "#bfe9d7", 120));
  add("2013052014book_back.jpg", ArtKind::Background, "暮色封底", 2400, 1200,
      BokehBackground(2400, 1200, "#a18cd1", "#fbc2eb", "#ffffff", 23));
  // Desk calendar pages (1800 x 1200).
  add("2013061510cal_cover.jpg", ArtKind::Background, "台历封面", 1800, 1200,
      BokehBackground(1800, 1200, "#c2e9fb", "#a1c4fd", "#ffffff", 5));
  // Six accents cycle over twelve months, so month 7 repeats month 1's colour.
  const char* accents[] = {"#d9534f", "#e67e22", "#27ae60", "#2e86c1", "#8e44ad", "#c0392b"};
  // The 2013 months with their grids drawn in stay for the works made from them.
  for (int m = 1; m <= 12; ++m)
    add(Fmt("2013061510cal_month%02d.jpg", m), ArtKind::Background, Fmt("%d月月历", m), 1800, 1200,
        CalendarBackground(1800, 1200, m, accents[(m - 1) % 6]));
  for (int m = 1; m <= 12; ++m)
    add(Fmt("2013061510cal_page%02d.jpg", m), ArtKind::Background, Fmt("月历页 %d", m), 1800, 1200,
        CalendarPageBackground(1800, 1200, accents[(m - 1) % 6]));
  // Year calendar sheet (1800 x 2400).
  add("2013061510yearcal_sheet.jpg", ArtKind::Background, "年历底图", 1800, 2400,
      YearCalendarBackground(1800, 2400, "#c0392b", "#fff4e6"));
  // Poster (1600 x 2400).
  add("2013070309poster_sunset.jpg", ArtKind::Background, "落日海报", 1600, 2400,
      BokehBackground(1600, 2400, "#ff9a8b", "#ff6a88", "#ffe29f", 3));
  add("2013070309poster_night.jpg", ArtKind::Background, "星空海报", 1600, 2400,
      BokehBackground(1600, 2400, "#141e30", "#243b55", "#9ad0ff", 17));
  // Puzzles (at their print sizes' shape).
  add("2013080112puzzle_meadow.jpg", ArtKind::Background, "草地拼图", 2280, 1560,
      BokehBackground(2280, 1560, "#d4fc79", "#96e6a1", "#ffffff", 13));
  add("2013080112puzzle_lake.jpg", ArtKind::Background, "湖畔拼图", 3000, 2280,
      BokehBackground(3000, 2280, "#89f7fe", "#66a6ff", "#ffffff", 29));
  // Frames (800 x 600).
  add("2013052014frame_white.png", ArtKind::Frame, "白色相框", 800, 600, FrameSvg(800, 600, 48, "#ffffff", "#e6e6e6", false));
  add("2013052014frame_gold.png", ArtKind::Frame, "金色相框", 800, 600, FrameSvg(800, 600, 56, "#c9a14a", "#f3e2b3", false));
  add("2013052014frame_film.png", ArtKind::Frame, "胶片相框", 800, 600, FrameSvg(800, 600, 70, "#222222", "#555555", true));
  add("2013052014frame_wood.png", ArtKind::Frame, "原木相框", 800, 600, FrameSvg(800, 600, 60, "#9c6b3c", "#c79a6b", false));
  // Masks (600 x 600), white where the photo shows.
  add("2013052014mask_oval.png", ArtKind::Mask, "椭圆蒙版", 600, 600, MaskSvg(600, 600, "<ellipse cx='300' cy='300' rx='290' ry='230' fill='#ffffff'/>"));
  add("2013052014mask_heart.png", ArtKind::Mask, "心形蒙版", 600, 600, MaskSvg(600, 600, HeartPath(600, 600, "#ffffff")));
  add("2013052014mask_round.png", ArtKind::Mask, "圆角蒙版", 600, 600, MaskSvg(600, 600, "<rect x='10' y='10' width='580' height='580' rx='80' fill='#ffffff'/>"));
  add("2013052014mask_star.png", ArtKind::Mask, "星形蒙版", 600, 600,
      MaskSvg(600, 600, "<polygon fill='#ffffff' points='" + StarPoints(300, 310, 295, 130, 5) + "'/>"));
  // Decorations (300 x 300).
  add("2013052014stamp_heart.png", ArtKind::Stamp, "爱心", 300, 300, StampSvg(300, HeartPath(300, 300, "#ff5e7e")));
  add("2013052014stamp_star.png", ArtKind::Stamp, "星星", 300, 300,
      StampSvg(300, "<polygon fill='#ffd34e' stroke='#f0a500' stroke-width='6' points='" + StarPoints(150, 155, 135, 60, 5) + "'/>"));
  add("2013052014stamp_flower.png", ArtKind::Stamp, "小花", 300, 300,
      StampSvg(300, [] {
        std::string g = "<g transform='translate(150 150)'>";
        for (int k = 0; k < 6; ++k)
          g += Fmt("<ellipse cx='0' cy='-70' rx='42' ry='70' fill='#ff9ec7' transform='rotate(%d)'/>", k * 60);
        return g + "<circle r='40' fill='#ffe066'/></g>";
      }()));
  add("2013052014stamp_sun.png", ArtKind::Stamp, "太阳", 300, 300,
      StampSvg(300, "<polygon fill='#ffb347' points='" + StarPoints(150, 150, 140, 95, 12) +
                        "'/><circle cx='150' cy='150' r='80' fill='#ffd93b'/>"));
  add("2013052014stamp_ribbon.png", ArtKind::Stamp, "Happy 彩带", 300, 300,
      StampSvg(300, std::string("<path d='M10 110 L290 110 L270 150 L290 190 L10 190 L30 150 Z' fill='#5aa9e6'/>") +
                        "<text x='150' y='166' font-size='46' fill='#ffffff' text-anchor='middle' " + kFont +
                        " font-weight='bold'>Happy</text>"));
  add("2013052014stamp_balloon.png", ArtKind::Stamp, "气球", 300, 300,
      StampSvg(300, "<path d='M150 230 C150 260 130 270 140 295' stroke='#888' stroke-width='3' fill='none'/>"
                    "<ellipse cx='150' cy='120' rx='85' ry='105' fill='#7bd389'/>"
                    "<ellipse cx='120' cy='80' rx='18' ry='30' fill='#ffffff' opacity='0.5'/>"
                    "<polygon points='140,222 160,222 150,236' fill='#7bd389'/>"));
  add("2013052014stamp_crown.png", ArtKind::Stamp, "皇冠", 300, 300,
      StampSvg(300, "<polygon fill='#f6c445' stroke='#d49a00' stroke-width='6' "
                    "points='40,230 30,90 100,150 150,60 200,150 270,90 260,230'/>"
                    "<circle cx='150' cy='60' r='14' fill='#e74c3c'/><rect x='40' y='230' width='220' height='26' fill='#d49a00'/>"));
  add("2013052014stamp_love.png", ArtKind::Stamp, "我爱你", 300, 300,
      StampSvg(300, std::string("<circle cx='150' cy='150' r='130' fill='#fff0f3' stroke='#ff7096' stroke-width='8'/>") +
                        "<text x='150' y='170' font-size='64' fill='#ff4d6d' text-anchor='middle' " + kFont +
                        " font-weight='bold'>我爱你</text>"));
  return art;
}

}  // namespace

const char* ArtKindTitle(ArtKind kind) {
  switch (kind) {
    case ArtKind::Background: return "背景";
    case ArtKind::Stamp: return "装饰";
    case ArtKind::Frame: return "相框";
    case ArtKind::Mask: return "蒙版";
  }
  // Reached only for a value outside the four named kinds, which gets an empty title.
  return "";
}

const std::vector<SampleArt>& SampleArtworks() {
  // Built on the first call. C++ guarantees a single initialisation even with concurrent first
  // callers, and the reference stays valid for the rest of the program.
  static const std::vector<SampleArt> art = BuildArtworks();
  return art;
}

// A linear search by exact, case-sensitive key, returning nullptr when no artwork has it. Returned
// pointers stay valid because the list never changes.
const SampleArt* FindSampleArt(const std::string& key) {
  for (const auto& a : SampleArtworks())
    if (a.key == key) return &a;
  return nullptr;
}

// productType picks the drawing: 18, 9, 16 and 12 have their own, and any other value draws the
// photo book. hue goes into hsl() as given.
std::string ProductThumbSvg(int productType, const std::string& name, const std::string& caption, int hue) {
  std::string s = SvgOpen(276, 276);
  // "%%" in the pattern becomes a single percent sign after formatting.
  s += Fmt("<defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='hsl(%d,70%%,92%%)'/>"
           "<stop offset='1' stop-color='hsl(%d,60%%,80%%)'/></linearGradient></defs>",
           hue, hue);
  s += "<rect width='276' height='276' rx='18' fill='url(#g)'/>";
  // A darker colour of the same hue, used for the strokes and fills of every product drawing.
  auto color = Fmt("hsl(%d,55%%,45%%)", hue);
  switch (productType) {
    case 18:  // desk calendar
      s += Fmt("<polygon points='58,190 218,190 200,70 76,70' fill='#ffffff' stroke='%s' stroke-width='4'/>"
               "<rect x='84' y='84' width='108' height='56' fill='%s' opacity='0.5'/>"
               "<line x1='84' y1='154' x2='192' y2='154' stroke='#999' stroke-width='3' stroke-dasharray='8 6'/>",
               color.c_str(), color.c_str());
      break;
    case 9:  // poster
      s += Fmt("<rect x='88' y='40' width='100' height='150' fill='#ffffff' stroke='%s' stroke-width='4'/>"
               "<circle cx='138' cy='100' r='28' fill='%s' opacity='0.6'/><polygon points='96,182 130,130 180,182' fill='%s'/>",
               color.c_str(), color.c_str(), color.c_str());
      break;
    case 16:  // puzzle: four pieces, one lifted
      s += Fmt("<rect x='70' y='62' width='136' height='120' fill='#ffffff' stroke='%s' stroke-width='4'/>"
               "<line x1='138' y1='62' x2='138' y2='182' stroke='%s' stroke-width='3'/>"
               "<line x1='70' y1='122' x2='206' y2='122' stroke='%s' stroke-width='3'/>"
               "<circle cx='138' cy='92' r='10' fill='%s'/><circle cx='104' cy='122' r='10' fill='%s'/>"
               "<rect x='150' y='134' width='50' height='42' fill='%s' opacity='0.5' transform='rotate(12 175 155)'/>",
               color.c_str(), color.c_str(), color.c_str(), color.c_str(), color.c_str(), color.c_str());
      break;
    case 12:  // cup
      s += Fmt("<rect x='78' y='70' width='100' height='120' rx='10' fill='#ffffff' stroke='%s' stroke-width='4'/>"
               "<path d='M178 95 C215 95 215 165 178 165' fill='none' stroke='%s' stroke-width='10'/>"
               "<circle cx='128' cy='128' r='24' fill='%s' opacity='0.6'/>",
               color.c_str(), color.c_str(), color.c_str());
      break;
    default:  // photo book
      s += Fmt("<rect x='56' y='58' width='164' height='120' fill='#ffffff' stroke='%s' stroke-width='4'/>"
               "<line x1='138' y1='58' x2='138' y2='178' stroke='%s' stroke-width='3'/>"
               "<rect x='70' y='74' width='56' height='40' fill='%s' opacity='0.5'/>"
               "<rect x='150' y='96' width='56' height='64' fill='%s' opacity='0.35'/>",
               color.c_str(), color.c_str(), color.c_str(), color.c_str());
  }
  // Both texts are centred at x 138, half the 276-px width, with the name above the caption.
  s += Fmt("<text x='138' y='222' font-size='24' text-anchor='middle' fill='#333' %s font-weight='bold'>%s</text>",
           kFont, name.c_str());
  s += Fmt("<text x='138' y='252' font-size='17' text-anchor='middle' fill='#666' %s>%s</text>", kFont, caption.c_str());
  return s + "</svg>";
}

// A fixed 960x540 banner with a gradient, the shop title and a hint line.
std::string IndexPictureSvg() {
  std::string s = SvgOpen(960, 540);
  s += "<defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='1'><stop offset='0' stop-color='#fdfcfb'/>"
       "<stop offset='1' stop-color='#e2d1c3'/></linearGradient></defs><rect width='960' height='540' fill='url(#g)'/>";
  s += Fmt("<text x='480' y='250' font-size='56' text-anchor='middle' fill='#7a4b2a' %s font-weight='bold'>拾光印记 · 演示店</text>", kFont);
  s += Fmt("<text x='480' y='310' font-size='26' text-anchor='middle' fill='#8c6d58' %s>照片书 · 台历 · 海报 · 杯子 · 拼图 —— 请在左侧选择类别</text>", kFont);
  return s + "</svg>";
}

}  // namespace albumist::shopd
