/*
 * Builds the demo shop's starting data: a sample product catalogue, the book templates its
 * products point to, photo-print products with their settings XML, and the pictures they show.
 * PrepareShopData creates the folders and, only when ProductsInfo.xml is absent, writes the sample
 * catalogue, each template as "<id>.xml" and the demo account. It then always loads the catalogue
 * and every numbered template back from disk, so files edited on disk win over the built-in
 * samples. Each template builder calls NewBook, then AddPage, then AddPhoto, AddText and AddStamp
 * on that page, and calls Finish last. Products reach their template through "t=<id>" in strParm,
 * which matches a key of SampleTemplates.
 */
#include "sampledata.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "accounts.h"
#include "foundation/digest.h"
#include "foundation/fileutils.h"
#include "foundation/numbertext.h"
#include "foundation/textutils.h"
#include "foundation/xmlwriter.h"
#include "pictures.h"
#include "sampleart.h"
#include "wirefiles.h"

namespace albumist::shopd {

namespace soap = albumist::soap;

namespace {

// Output longer than 511 bytes is cut short by snprintf, so patterns passed here must stay short.
std::string Fmt(const char* pattern, auto... values) {
  char buf[512];
  std::snprintf(buf, sizeof buf, pattern, values...);
  return buf;
}

// ---- Templates ----

constexpr const char* kTextFont = "Noto Sans CJK SC";

// Shared by photos, texts and stamps: sets the box and rotation, fixes scale and alpha at 1, and
// takes the layer from the caller.
void Base(TBookEditModelBase& e, double x, double y, double w, double h, int layer, double rotation = 0) {
  e.X = x;
  e.Y = y;
  e.Width = w;
  e.Height = h;
  e.Rotation = rotation;
  e.Scale = 1;
  e.LayerIndex = layer;
  e.Alpha = 1;
}

// PageNo is zero-based because it is the list size right after Add, less one. The first page gets
// 0 and the sixth gets 5. Every page starts with a white background.
BookPage& AddPage(TBook& book, const std::string& title, const std::string& background) {
  BookPage& page = book.Pages.Add();
  page.PageTitle = title;
  page.PageNo = static_cast<int32_t>(book.Pages.size()) - 1;
  page.BackgroundImage = background;
  page.BackgroundColor = 0xFFFFFF;
  // Free attributes are left out; a list is written once it has an entry.
  soap::OmitOnWire(page, &BookPage::ExStrAttr1, &BookPage::ExStrAttr2, &BookPage::ExStrAttr3, &BookPage::Photos,
                   &BookPage::Texts, &BookPage::Stamps);
  return page;
}

// The layer is the photo's 1-based count on its page, so a page's first photo sits on layer 1. Cut
// and content sizes start equal to the box.
void AddPhoto(BookPage& page, double x, double y, double w, double h, const std::string& border,
              const std::string& mask, double rotation = 0) {
  albumist::Photo& p = page.Photos.Add();
  Base(p, x, y, w, h, static_cast<int>(page.Photos.size()), rotation);
  p.BorderSrc = border;  // each left out when empty; the empty photo source is written
  p.MaskSrc = mask;
  soap::OmitOnWire(p, &albumist::Photo::BorderSrc, &albumist::Photo::MaskSrc);
  p.cutW = w;
  p.cutH = h;
  p.ContentWidth = w;
  p.ContentHeight = h;
}

// Texts take layers 21, 22 and so on, which keeps them above the photos while a page has fewer
// than 20 photos. The font size is stored as text, so 40 becomes "40".
void AddText(BookPage& page, double x, double y, double w, double h, const std::string& text, int size,
             uint32_t color, const char* align = "center", bool bold = false) {
  PText& t = page.Texts.Add();
  Base(t, x, y, w, h, 20 + static_cast<int>(page.Texts.size()));
  t.Text = text;
  t.FontFamily = kTextFont;
  t.FontSize = std::to_string(size);
  t.FontBold = bold;
  t.FontAlign = align;
  t.FontColor = color;
}

// Stamps take layers 41 and up, above both photos and texts. A stamp's box is square, with the
// given size as both width and height.
void AddStamp(BookPage& page, double x, double y, double size, const std::string& key, double rotation = 0) {
  Stamp& s = page.Stamps.Add();
  Base(s, x, y, size, size, 40 + static_cast<int>(page.Stamps.size()), rotation);
  s.StampSource = key;
}

// The type and size ids must match entries of the sample catalogue. Both dates are fixed strings,
// so every run writes identical templates. The free book attributes stay off the wire unless a
// builder fills one, as CupTemplate and PuzzleTemplate do.
std::unique_ptr<TBook> NewBook(const std::string& title, int type, int sizeId, double w, double h, double scale) {
  auto b = std::make_unique<TBook>();
  b->BookTitle = title;
  b->CreateDate = "2013-05-20 14:00:00";
  b->LastEditDate = "2013-05-20 14:00:00";
  b->Author = "拾光印记设计部";
  b->BookType = type;
  b->SizeId = sizeId;
  b->EditWidth = w;
  b->EditHeight = h;
  b->Scale = scale;
  soap::OmitOnWire(*b, &TBook::ExStrAttr1, &TBook::ExStrAttr2, &TBook::ExStrAttr3);
  return b;
}

// Must run after the last page is added, because PageCount is not kept up to date by AddPage.
void Finish(TBook& b) { b.PageCount = static_cast<int32_t>(b.Pages.size()); }

// Photo book: cover, four spreads and the back; frames, masks, texts and decorations.
std::unique_ptr<TBook> PhotoBookTemplate() {
  // Book type 17 is the photo-book type listed in SampleCatalogue. The 960 x 480 edit area is one
  // spread. The six blocks below give pages 0 to 5.
  auto b = NewBook("时光旅行照片书", 17, 1, 960, 480, 0.4);
  {
    auto& p = AddPage(*b, "封面", "2013052014book_cover.jpg");
    AddPhoto(p, 560, 70, 320, 240, "2013052014frame_white.png", "", -3);
    AddText(p, 70, 150, 380, 70, "我们的旅行", 40, 0x7A4B2A, "left", true);
    AddText(p, 70, 230, 380, 40, "OUR JOURNEY · 2013", 18, 0x8C6D58, "left");
    AddStamp(p, 420, 330, 90, "2013052014stamp_sun.png");
  }
  {
    auto& p = AddPage(*b, "第1页", "2013052014book_spread1.jpg");
    AddPhoto(p, 50, 60, 380, 285, "2013052014frame_gold.png", "");
    AddPhoto(p, 560, 80, 300, 300, "", "2013052014mask_oval.png");
    AddText(p, 50, 370, 380, 40, "出发的那个清晨", 20, 0x2E4A6B);
    AddStamp(p, 860, 360, 70, "2013052014stamp_balloon.png", 10);
  }
  {
    auto& p = AddPage(*b, "第2页", "2013052014book_spread2.jpg");
    AddPhoto(p, 60, 90, 260, 260, "", "2013052014mask_heart.png");
    AddPhoto(p, 520, 50, 380, 190, "2013052014frame_film.png", "");
    AddPhoto(p, 520, 260, 380, 190, "2013052014frame_film.png", "");
    AddText(p, 60, 380, 260, 40, "最甜的时光", 22, 0xD9534F);
    AddStamp(p, 330, 60, 80, "2013052014stamp_heart.png", -12);
  }
  {
    auto& p = AddPage(*b, "第3页", "2013052014book_spread3.jpg");
    AddPhoto(p, 70, 70, 300, 300, "", "2013052014mask_round.png");
    AddPhoto(p, 560, 90, 330, 250, "2013052014frame_wood.png", "", 4);
    AddText(p, 560, 370, 330, 40, "花开的季节", 20, 0x3C763D);
    AddStamp(p, 390, 330, 80, "2013052014stamp_flower.png");
  }
  {
    auto& p = AddPage(*b, "第4页", "2013052014book_spread4.jpg");
    AddPhoto(p, 60, 60, 260, 260, "", "2013052014mask_star.png");
    AddPhoto(p, 360, 60, 260, 195, "2013052014frame_white.png", "");
    AddPhoto(p, 660, 200, 260, 195, "2013052014frame_white.png", "", -4);
    AddText(p, 60, 380, 500, 40, "下一站，未完待续……", 20, 0x1B6E53, "left");
    AddStamp(p, 840, 40, 80, "2013052014stamp_star.png", 15);
  }
  {
    auto& p = AddPage(*b, "封底", "2013052014book_back.jpg");
    AddText(p, 80, 380, 360, 40, "拾光印记 · 用心记录每一天", 16, 0xFFFFFF, "left");
    AddStamp(p, 640, 180, 120, "2013052014stamp_love.png");
  }
  Finish(*b);
  return b;
}

// The mark of a page's calendar area, in page units (the designer's calendar marks): the
// designer lays the months out there from the customer's first month on.
// `weekStart` 0 puts Sunday first, 1 Monday.
std::string CalendarArea(int x, int y, int w, int h, const char* grid, int weekStart, uint32_t accent) {
  // Accent is printed in decimal. For example, (444, 342, 420, 248, "columns=1;rows=1;skip=", 0,
  // 0xD9534F) gives "calendar:x=444;y=342;w=420;h=248;columns=1;rows=1;skip=;weekstart=0;font=Noto
  // Sans CJK SC;accent=14242639;texts=0".
  return Fmt("calendar:x=%d;y=%d;w=%d;h=%d;%s;weekstart=%d;font=%s;accent=%u;texts=0", x, y, w, h, grid, weekStart,
             kTextFont, accent);
}

// Desk calendar: a cover and twelve months, each with a photo above its month's area.
std::unique_ptr<TBook> CalendarTemplate() {
  // Type 18 with size 11 gives thirteen pages: the cover plus one page per month.
  auto b = NewBook("宝宝成长台历", 18, 11, 900, 600, 0.5);
  {
    auto& p = AddPage(*b, "封面", "2013061510cal_cover.jpg");
    AddPhoto(p, 210, 60, 480, 360, "2013052014frame_white.png", "");
    AddText(p, 150, 450, 600, 60, "宝宝成长台历", 34, 0x2E4A6B, "center", true);
    AddStamp(p, 720, 40, 100, "2013052014stamp_crown.png", 12);
  }
  // Accents repeat every six months, so July, at index (7 - 1) % 6 = 0, shares January's red.
  const uint32_t accents[] = {0xD9534F, 0xE67E22, 0x27AE60, 0x2E86C1, 0x8E44AD, 0xC0392B};
  for (int m = 1; m <= 12; ++m) {
    auto& p = AddPage(*b, Fmt("第%d月", m), Fmt("2013061510cal_page%02d.jpg", m));
    // Odd months get a full-width photo. Even months get a narrower oval-masked photo in the
    // middle.
    if (m % 2)
      AddPhoto(p, 40, 20, 820, 300, "", "");
    else
      AddPhoto(p, 300, 15, 300, 305, "", "2013052014mask_oval.png");
    AddText(p, 40, 440, 380, 40, "在这里写下这个月的心愿", 14, 0x777777, "left");
    // Only months 3, 6, 9 and 12 get a star stamp.
    if (m % 3 == 0) AddStamp(p, 60, 350, 70, "2013052014stamp_star.png");
    // The area runs from (444, 342) to (864, 590), which keeps it inside the 900 x 600 page below
    // the photo.
    p.ExStrAttr1 = CalendarArea(444, 342, 420, 248, "columns=1;rows=1;skip=", 0, accents[(m - 1) % 6]);
  }
  Finish(*b);
  return b;
}

// Year calendar: one sheet, the twelve months round a photo in the middle, weeks from Monday.
std::unique_ptr<TBook> YearCalendarTemplate() {
  // A single page of type 5 with size 51. It is taller than wide, at 900 x 1200.
  auto b = NewBook("全家福年历", 5, 51, 900, 1200, 0.5);
  auto& p = AddPage(*b, "年历", "2013061510yearcal_sheet.jpg");
  AddText(p, 150, 30, 600, 80, "我们的这一年", 40, 0xC0392B, "center", true);
  // The middle four of a 4 x 4 grid of months over (30, 150, 840 x 1020).
  AddPhoto(p, 246, 411, 408, 498, "2013052014frame_white.png", "");
  // A 4 x 4 grid over 840 x 1020 makes cells of 210 x 255. The middle four span x 240 to 660 and y
  // 405 to 915, and the photo above is inset 6 units inside that. The skip list 5,6,9,10 names
  // those four cells when they are numbered from 0 row by row.
  p.ExStrAttr1 = CalendarArea(30, 150, 840, 1020, "columns=4;rows=4;skip=5,6,9,10", 1, 0xC0392B);
  Finish(*b);
  return b;
}

std::unique_ptr<TBook> PosterTemplate(const std::string& title, const std::string& background, const std::string& headline,
                         uint32_t color, int sizeId) {
  // Posters are type 9 with a 480 x 720 page. The sizeId chosen (21 or 22) is the one the
  // catalogue's poster products use.
  auto b = NewBook(title, 9, sizeId, 480, 720, 0.3);
  auto& p = AddPage(*b, "海报", background);
  AddPhoto(p, 40, 110, 400, 400, "2013052014frame_white.png", "");
  AddText(p, 30, 30, 420, 60, headline, 36, color, "center", true);
  AddText(p, 30, 560, 420, 40, "愿你眼里有光，心中有远方", 16, color);
  AddStamp(p, 380, 470, 80, "2013052014stamp_star.png", 20);
  AddStamp(p, 20, 470, 60, "2013052014stamp_heart.png", -15);
  Finish(*b);
  return b;
}

// A mug's wrap: the seam at the page's two ends, behind the handle, whose zone the template
// states (a share of the wrap) so the designer keeps the print out of it.
std::unique_ptr<TBook> CupTemplate() {
  // With handle=0.12, the handle zone is 0.12 x 800 = 96 units of the wrap. Both heart photos keep
  // 60 units clear of the page's ends, from 60 to 320 and from 480 to 740.
  auto b = NewBook("情侣马克杯", 12, 31, 800, 340, 0.4);
  b->ExStrAttr1 = "handle=0.12";
  auto& p = AddPage(*b, "杯身", "2013052014book_spread2.jpg");
  AddPhoto(p, 60, 40, 260, 260, "", "2013052014mask_heart.png");
  AddPhoto(p, 480, 40, 260, 260, "", "2013052014mask_heart.png");
  AddText(p, 300, 140, 200, 60, "爱你每一天", 24, 0xFF4D6D, "center", true);
  AddStamp(p, 360, 40, 80, "2013052014stamp_love.png");
  Finish(*b);
  return b;
}

// A jigsaw puzzle: one page, the photo over nearly all of it; the template states the piece
// count the preview cuts it into.
std::unique_ptr<TBook> PuzzleTemplate(const std::string& title, int sizeId, int pieces, double w, double h, double scale,
                                      const std::string& background) {
  // Layout is proportional to the page. For 760 x 520, the photo box is (38, 31.2, 684 x 384.8),
  // the title size is 520 / 18 = 28 after truncation, and the stamp is 72.8 units square.
  auto b = NewBook(title, 16, sizeId, w, h, scale);
  b->ExStrAttr1 = "pieces=" + std::to_string(pieces);
  auto& p = AddPage(*b, "拼图", background);
  AddPhoto(p, w * 0.05, h * 0.06, w * 0.9, h * 0.74, "", "");
  AddText(p, w * 0.05, h * 0.83, w * 0.9, h * 0.1, title, static_cast<int>(h / 18), 0xFFFFFF, "center", true);
  AddStamp(p, w * 0.86, h * 0.8, h * 0.14, "2013052014stamp_star.png", 12);
  Finish(*b);
  return b;
}

// ---- Catalogue ----

struct ProductSample {
  // templ is the key of the template in SampleTemplates. size, theme and bind are ids from the
  // lists SampleCatalogue builds, and bind 0 is used by products with no binding.
  int id, type, theme, size, bind, templ;
  const char* name;
  double price, marketPrice, pagePrice, psWH;
  int pages, minPages, maxPages, minPhotos, maxPhotos;
};

// Row order sets each product's sort order in the catalogue. Every templ value, 1001 to 1008, has
// a builder in SampleTemplates.
constexpr ProductSample kProducts[] = {
    {101, 17, 2, 1, 1, 1001, "时光旅行照片书", 98, 138, 3, 1.0, 10, 10, 30, 10, 60},
    {102, 17, 1, 2, 1, 1001, "宝贝成长记", 128, 168, 4, 1.0, 12, 10, 40, 12, 80},
    {103, 17, 3, 3, 2, 1001, "浪漫婚纱册", 198, 268, 6, 1.0, 15, 10, 40, 15, 90},
    {201, 18, 5, 11, 3, 1002, "宝宝成长台历", 58, 78, 0, 0.5, 13, 13, 13, 13, 26},
    {202, 18, 4, 12, 3, 1002, "简约商务台历", 68, 88, 0, 0.5, 13, 13, 13, 13, 26},
    {301, 9, 6, 21, 0, 1003, "落日海报", 39, 59, 0, -0.5, 1, 1, 1, 1, 1},
    {302, 9, 6, 22, 0, 1004, "星空海报", 49, 69, 0, -0.5, 1, 1, 1, 1, 1},
    {401, 12, 7, 31, 0, 1005, "情侣马克杯", 35, 48, 0, 1.4, 1, 1, 1, 2, 2},
    {402, 12, 7, 33, 0, 1005, "魔力变色杯", 45, 58, 0, 1.4, 1, 1, 1, 2, 2},
    {601, 16, 8, 41, 0, 1006, "300片拼图", 49, 69, 0, 1.46, 1, 1, 1, 1, 1},
    {602, 16, 8, 42, 0, 1007, "500片拼图", 69, 89, 0, 1.32, 1, 1, 1, 1, 1},
    {251, 5, 9, 51, 0, 1008, "全家福年历", 39, 55, 0, -1.33, 1, 1, 1, 1, 1},
};

// The print size in millimetres of a poster size ("A3 海报", "A2 海报"); null for other sizes.
const char* PosterPrintSize(int sizeId) { return sizeId == 21 ? "297x420" : sizeId == 22 ? "420x594" : nullptr; }

// Fills the catalogue lists in the order the designer looks them up: types, themes, sizes and
// bindings, each tied to a type id, then products, then one custom type with its member products.
std::unique_ptr<TProductsInfo> SampleCatalogue() {
  auto result = std::make_unique<TProductsInfo>();
  TProductsInfo& info = *result;
  auto& types = info.listPType;
  // Sort order follows this array, from 1 for type 17 up to 6 for type 16.
  const std::pair<int, const char*> kTypes[] = {{17, "照片书"}, {18, "台历"}, {5, "年历"}, {9, "海报"}, {12, "杯子"}, {16, "拼图"}};
  int order = 1;
  for (auto [id, name] : kTypes) {
    auto& t = types.Add();
    t.pt_id = id;
    t.pt_typename = name;
    t.pt_sortorder = order++;
  }
  auto& themes = info.listTheme;
  const std::tuple<int, int, const char*> kThemes[] = {{1, 17, "亲子成长"}, {2, 17, "旅行游记"}, {3, 17, "浪漫婚纱"},
                                                       {4, 18, "商务台历"}, {5, 18, "宝宝台历"}, {6, 9, "风景海报"},
                                                       {7, 12, "情侣礼物"}, {8, 16, "全家福拼图"}, {9, 5, "家庭年历"}};
  for (auto [id, type, name] : kThemes) {
    auto& t = themes.Add();
    t.ptheme_id = id;
    t.ptheme_ptid = type;
    t.ptheme_themename = name;
  }
  auto& sizes = info.liPicSize;
  // Size 3 is the old format a shop hides with DeleteSizeIDList "@3@"; 33 shows that 3 does
  // not hide 33.
  const std::tuple<int, int, const char*> kSizes[] = {
      {1, 17, "8寸方册 20×20cm"}, {2, 17, "10寸横册 25×20cm"}, {3, 17, "12寸横册（旧款）"}, {11, 18, "7寸台历"},
      {12, 18, "8寸台历"},        {21, 9, "A3 海报"},          {22, 9, "A2 海报"},          {31, 12, "11oz 马克杯"},
      {33, 12, "11oz 变色杯"},    {41, 16, "300片 38×26cm"},   {42, 16, "500片 50×38cm"}, {51, 5, "A3 挂历"}};
  for (auto [id, type, name] : kSizes) {
    auto& s = sizes.Add();
    s.pp_id = id;
    s.pp_ptid = type;
    s.pp_sizename = name;
  }
  auto& binds = info.liBindType;
  const std::tuple<int, int, const char*, const char*> kBinds[] = {
      {1, 17, "精装硬壳", "硬质封面，平摊设计"}, {2, 17, "锁线软装", "轻便柔软"}, {3, 18, "双线圈", "金属双线圈装订"}};
  for (auto [id, type, name, remark] : kBinds) {
    auto& bt = binds.Add();
    bt.pbt_id = id;
    bt.pbt_ptid = type;
    bt.pbt_bindtype_name = name;
    bt.pbt_Remarks = remark;
  }
  auto& products = info.listProduct;
  int sort = 1;
  // prod_sortorder follows kProducts' row order, so product 101 is 1 and product 251 is 12.
  for (const auto& sample : kProducts) {
    auto& p = products.Add();
    p.prod_id = sample.id;
    p.prod_sortorder = sort++;
    p.prodinfo_ptid = sample.type;
    p.prodinfo_name = sample.name;
    // RenderPictures takes this URL's file name as the name of the thumbnail it draws, for example
    // prod_101.jpg.
    p.prodinfo_thumb = Fmt("/ProductThumbs/prod_%d.jpg", sample.id);
    p.prod_market_price = sample.marketPrice;
    p.prod_price = sample.price;
    // Every type used in kProducts appears in kTypes, so each sample product gets a type name
    // here.
    for (auto [id, name] : kTypes)
      if (id == sample.type) p.pt_typename = name;
    soap::OmitOnWire(p, &ProductModel::pt_typename);  // left out when no type matches
    p.prod_bindtype_id = sample.bind;
    p.ppt_ptheme_id = sample.theme;
    p.prodinfo_pagenum = sample.pages;
    p.prodinfo_maxpagenum = sample.maxPages;
    p.prod_page_price = sample.pagePrice;
    p.ptheme_id = sample.theme;
    p.psWH = sample.psWH;
    // The designer page takes its page limits from here: "mip" the least, "map" the most.
    p.strParm = Fmt("t=%d,gp=%s,p=%d,mip=%d,dip=%d,map=%d", sample.templ,
                    albumist::soap::FormatXsdDouble(sample.price).c_str(), sample.id, sample.pages, sample.pages,
                    sample.maxPages);
    // A poster is printed at its paper's size, which the designer judges photos against.
    if (const char* printSize = PosterPrintSize(sample.size)) p.strParm += std::string(",ps=") + printSize;
    // Poster products 301 and 302 also gain ",ps=297x420" and ",ps=420x594".
    p.prod_sizeid = sample.size;
    p.prodinfo_minpagenum = sample.minPages;
    p.prodinfo_minphotos = sample.minPhotos;
    p.prodinfo_maxphotos = sample.maxPhotos;
    // Pads the id to four digits, so 101 becomes "P0101".
    p.prod_sortno = Fmt("P%04d", sample.id);
  }
  auto& ctypes = info.listCType;
  // The custom type belongs to type 17. Its bind, theme and size lists "1,2" name ids that all
  // belong to type 17 in the lists above.
  auto& c = ctypes.Add();
  c.pct_id = 1;
  c.pct_ptid = 17;
  c.pct_typename = "毕业季特惠";
  soap::OmitOnWire(c, &p_custom_type::pct_banner, &p_custom_type::pct_indexpic);  // the icon is written empty
  c.pct_enable = true;
  c.pct_sortorder = 1;
  c.pct_showtheme = true;
  c.pct_client = true;
  c.pct_isdiy = true;
  c.pct_indexshow = true;
  c.pct_bindlist = "1,2";
  c.pct_themelist = "1,2";
  c.pct_sizelist = "1,2";
  auto& members = info.listCProd;
  // Adds two members, with ids 1 and 2, holding products 101 and 102.
  for (int i = 0; i < 2; ++i) {
    auto& m = members.Add();
    m.pcp_id = i + 1;
    m.pcp_pct_id = 1;
    m.pcp_prodinfo_id = 101 + i;
    m.pcp_enable = true;
    m.pcp_sortorder = i + 1;
  }
  return result;
}

// Each entry holds, in order, the product id, the size id, the name, the pixel string, the width
// and height in millimetres, and the price, as PrintSettingsXml reads them.
std::vector<PrintProduct> SamplePrintProducts() {
  return {{501, 5, "5寸照片", "1050*1500", 89, 127, 0.8},  {502, 6, "6寸照片", "1200*1800", 102, 152, 1.0},
          {503, 7, "7寸照片", "1500*2100", 127, 178, 2.0}, {504, 8, "8寸照片", "1800*2400", 152, 203, 4.0},
          {505, 10, "10寸照片", "2400*3000", 203, 254, 8.0}};
}

// The photo-print settings the photo-print designer reads: products, sizes and papers.
std::string PrintSettingsXml(const std::vector<PrintProduct>& products) {
  // The text starts with the UTF-8 byte order mark, and the writer appends the XML after it.
  std::string text(albumist::kUtf8Bom);
  albumist::XmlWriter xml(text);
  xml.Start("PrintingGoods");
  for (const auto& p : products) {
    xml.Start("Goods");
    xml.Attribute("ProdID", std::to_string(p.prodId));
    xml.Attribute("PrintingSizeId", std::to_string(p.sizeId));
    xml.Attribute("ProdName", p.name);
    xml.Attribute("ProdPixelString", p.pixels);
    xml.Attribute("WidthMM", albumist::soap::FormatXsdDouble(p.widthMm));
    xml.Attribute("HeightMM", albumist::soap::FormatXsdDouble(p.heightMm));
    xml.Attribute("Price", albumist::soap::FormatXsdDouble(p.price));
    // Every print product offers the same two papers.
    xml.Element("Paper", "光面");
    xml.Element("Paper", "绒面");
    xml.End("Goods");
  }
  xml.End("PrintingGoods");
  return text;
}

// Keys are the template ids named by kProducts' templ values. PrepareShopData writes each entry as
// "<key>.xml".
std::map<int, std::unique_ptr<TBook>> SampleTemplates() {
  std::map<int, std::unique_ptr<TBook>> templates;
  templates[1001] = PhotoBookTemplate();
  templates[1002] = CalendarTemplate();
  templates[1003] = PosterTemplate("落日海报", "2013070309poster_sunset.jpg", "夏日 · 落日余晖", 0xFFFFFF, 21);
  templates[1004] = PosterTemplate("星空海报", "2013070309poster_night.jpg", "星空下的约定", 0xFFE29F, 22);
  templates[1005] = CupTemplate();
  templates[1006] = PuzzleTemplate("300片拼图", 41, 300, 760, 520, 0.17, "2013080112puzzle_meadow.jpg");
  templates[1007] = PuzzleTemplate("500片拼图", 42, 500, 1000, 760, 0.16, "2013080112puzzle_lake.jpg");
  templates[1008] = YearCalendarTemplate();
  return templates;
}

// Picks a thumbnail tint by product type: 17 gets 20, 18 gets 200, 5 gets 0, 9 gets 330 and 16
// gets 270. Any other type, including cups (type 12), gets 140.
int HueOf(int type) {
  return type == 17 ? 20 : type == 18 ? 200 : type == 5 ? 0 : type == 9 ? 330 : type == 16 ? 270 : 140;
}

// Pictures are rendered only when missing, so a restart is quick and edited pictures stay.
void RenderPictures(const ShopContext& ctx, const TProductsInfo& catalogue, std::string& notes) {
  // One message buffer serves every render. After each failed render its text is appended to notes
  // and rendering goes on.
  std::string errorMsg;
  for (const auto& art : SampleArtworks()) {
    // Artwork is drawn under originals/, named by its resource key.
    const std::string file = ctx.folders.resources + "originals/" + art.key;
    if (!albumist::FileExists(file) && !RenderSvgToFile(art.svg, file, errorMsg)) notes += errorMsg + "\n";
  }
  for (const auto& p : catalogue.listProduct) {
    const std::string file = ctx.folders.thumbs + UrlFileName(p.prodinfo_thumb);
    std::string caption;
    // The caption is the name of the product's size. It stays empty when no size id matches.
    for (const auto& s : catalogue.liPicSize)
      if (s.pp_id == p.prod_sizeid) caption = s.pp_sizename;
    if (!albumist::FileExists(file) &&
        !RenderSvgToFile(ProductThumbSvg(p.prodinfo_ptid, p.prodinfo_name, caption, HueOf(p.prodinfo_ptid)),
                         file, errorMsg))
      notes += errorMsg + "\n";
  }
  // The start picture is drawn once, like the others, and only when index.jpg is missing.
  const std::string index = ctx.folders.thumbs + "index.jpg";
  if (!albumist::FileExists(index) && !RenderSvgToFile(IndexPictureSvg(), index, errorMsg)) notes += errorMsg + "\n";
}

}  // namespace

// A linear search of the loaded catalogue. The pointer points into data.catalogue, and the result
// is nullptr for an unknown id.
const ProductModel* ShopData::Product(int prodId) const {
  for (const auto& p : catalogue.listProduct)
    if (p.prod_id == prodId) return &p;
  return nullptr;
}

// Returns false only when a folder cannot be created, a first-start file cannot be written, or the
// catalogue cannot be loaded. Template and picture failures are added to notes.
bool PrepareShopData(ShopContext& ctx, ShopData& data, std::string& notes, std::string& errorMsg) {
  const auto& f = ctx.folders;
  // The templates folder comes after its parent catalogue folder in the list, and any folder that
  // cannot be made stops the start.
  for (const auto& folder : {f.resources, f.fonts, f.fontThumbs, f.thumbs, f.photos, f.covers, f.catalogue,
                             f.catalogue + "templates/"})
    if (!albumist::EnsureFolder(folder)) {
      errorMsg = "cannot create " + folder;
      return false;
    }
  const std::string catalogueFile = f.catalogue + "ProductsInfo.xml";
  // ProductsInfo.xml marks a folder that has already started once. If it is deleted, the sample
  // templates are written again over any files with the same ids.
  if (!albumist::FileExists(catalogueFile)) {
    // First start in this folder: the sample offer and the demo account.
    if (!SaveWireFile(catalogueFile, "ProductsInfo", *SampleCatalogue(), errorMsg)) return false;
    for (const auto& [id, book] : SampleTemplates())
      if (!SaveWireFile(f.catalogue + "templates/" + std::to_string(id) + ".xml", "Book", *book, errorMsg)) return false;
    // The demo user is created only if no user already has that email. A failure to add it is
    // noted but does not stop the start.
    if (!ctx.store.UserByEmail(kDemoUserEmail)) {
      UserRecord demo;
      demo.email = kDemoUserEmail;
      demo.nickName = kDemoUserNickName;
      demo.passwordHash = PasswordHash(kDemoUserEmail, kDemoUserPassword);
      demo.uploadAccount = "demo";
      // The upload password is a fresh key in lower case, so it differs from one first start to
      // the next.
      demo.uploadPass = albumist::ToLowerAscii(NewGuidKey());
      std::string reason;
      if (!ctx.store.AddUser(demo, reason)) notes += "demo account: " + reason + "\n";
    }
  }
  // Loads from disk even right after writing, so the first start and later starts read the same
  // files.
  if (!LoadWireFile(catalogueFile, "ProductsInfo", data.catalogue, errorMsg)) return false;
  // Every "<id>.xml" of the templates folder is a template; the products name them by "t=".
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(f.catalogue + "templates/", ec)) {
    const std::string name = entry.path().filename().string();
    if (!albumist::EndsWith(name, ".xml")) continue;
    // Strips ".xml" and parses the rest, so "1001.xml" gives 1001. Names such as "draft.xml" do
    // not parse and are skipped.
    auto id = albumist::ParseInt32(name.substr(0, name.size() - 4));
    if (!id) continue;
    auto book = std::make_unique<TBook>();
    std::string fileError;
    // A broken template file is noted and left out, and the other files still load.
    if (LoadWireFile(entry.path().string(), "Book", *book, fileError))
      data.templates[*id] = std::move(book);
    else
      notes += fileError + "\n";
  }
  // Runs after the catalogue is loaded, so thumbnails follow the catalogue on disk rather than the
  // built-in sample.
  RenderPictures(ctx, data.catalogue, notes);
  data.fonts = PrepareShopFonts(f, notes);
  data.printProducts = SamplePrintProducts();
  // Built from the same print product list stored just above, so the settings XML and
  // data.printProducts always agree.
  data.printSettingsXml = PrintSettingsXml(data.printProducts);
  return true;
}

}  // namespace albumist::shopd
