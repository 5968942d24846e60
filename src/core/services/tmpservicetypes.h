#pragma once
// Message types of the shop's template service (port type TmpServicesSoap). Element names and
// order are the wire contract; optional elements are Assignable, written only when assigned.
#include <cstdint>
#include <string>

#include "services/soapmessage.h"

namespace albumist::tmpsvc {

using soap::Assignable;
using soap::WireList;
using Text = Assignable<std::string>;

// The service namespace (operation elements, message types, SOAP action), a configuration
// constant shared with the demo shop.
inline constexpr const char* kNamespace = "http://albumist.shop/TmpServices/";
inline constexpr soap::ServiceDescription kService{kNamespace, "TmpServices", "TmpServicesSoap12",
                                                   "/clientinterface/TmpServices.asmx?WSDL"};

// Common start of every page element.
struct BookEditModelBase {
  static constexpr const char* kTypeName = "BookEditModelBase";
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
  double Rotation = 0;
  double Scale = 0;
  int32_t LayerIndex = 0;
  double Alpha = 0;
  bool isLocked = false;

  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("X", s.X);
    v("Y", s.Y);
    v("Width", s.Width);
    v("Height", s.Height);
    v("Rotation", s.Rotation);
    v("Scale", s.Scale);
    v("LayerIndex", s.LayerIndex);
    v("Alpha", s.Alpha);
    v("isLocked", s.isLocked);
  }
};

struct Photo : BookEditModelBase {
  static constexpr const char* kTypeName = "Photo";
  Text PhotoSrc;
  Text BorderSrc;
  Text MaskSrc;
  double cutX = 0;
  double cutY = 0;
  double cutW = 0;
  double cutH = 0;
  double ContentWidth = 0;
  double ContentHeight = 0;
  int32_t photoStyleIndex = 0;
  bool HorizontalTurn = false;
  bool VerticalTurn = false;
  double Brightness = 0;
  double Contrast = 0;
  double Saturation = 0;
  double Hue = 0;
  double R = 0;
  double G = 0;
  double B = 0;
  double XXXX = 0;
  double YYYY = 0;

  template <class S, class V>
  static void Fields(S& s, V& v) {
    BookEditModelBase::Fields(s, v);
    v("PhotoSrc", s.PhotoSrc);
    v("BorderSrc", s.BorderSrc);
    v("MaskSrc", s.MaskSrc);
    v("cutX", s.cutX);
    v("cutY", s.cutY);
    v("cutW", s.cutW);
    v("cutH", s.cutH);
    v("ContentWidth", s.ContentWidth);
    v("ContentHeight", s.ContentHeight);
    v("photoStyleIndex", s.photoStyleIndex);
    v("HorizontalTurn", s.HorizontalTurn);
    v("VerticalTurn", s.VerticalTurn);
    v("Brightness", s.Brightness);
    v("Contrast", s.Contrast);
    v("Saturation", s.Saturation);
    v("Hue", s.Hue);
    v("R", s.R);
    v("G", s.G);
    v("B", s.B);
    v("XXXX", s.XXXX);
    v("YYYY", s.YYYY);
  }
};

struct Stamp : BookEditModelBase {
  static constexpr const char* kTypeName = "Stamp";
  Text StampSource;

  template <class S, class V>
  static void Fields(S& s, V& v) {
    BookEditModelBase::Fields(s, v);
    v("StampSource", s.StampSource);
  }
};

struct PText : BookEditModelBase {
  static constexpr const char* kTypeName = "PText";
  // Spelled out here: the member `Text` hides the alias inside this struct.
  Assignable<std::string> Text;
  Assignable<std::string> FontFamily;
  Assignable<std::string> FontSize;
  bool FontBold = false;
  Assignable<std::string> FontAlign;
  uint32_t FontColor = 0;
  bool HasBGColor = false;
  int32_t Background_Color = 0;
  bool HasBorder = false;
  int32_t BorderColor = 0;
  bool DirectionVertical = false;

  template <class S, class V>
  static void Fields(S& s, V& v) {
    BookEditModelBase::Fields(s, v);
    v("Text", s.Text);
    v("FontFamily", s.FontFamily);
    v("FontSize", s.FontSize);
    v("FontBold", s.FontBold);
    v("FontAlign", s.FontAlign);
    v("FontColor", s.FontColor);
    v("HasBGColor", s.HasBGColor);
    v("Background_Color", s.Background_Color);
    v("HasBorder", s.HasBorder);
    v("BorderColor", s.BorderColor);
    v("DirectionVertical", s.DirectionVertical);
  }
};

struct BookPage {
  static constexpr const char* kTypeName = "BookPage";
  Text PageTitle;
  int32_t PageNo = 0;
  Text BackgroundImage;
  uint32_t BackgroundColor = 0;
  Text ExStrAttr1;
  Text ExStrAttr2;
  Text ExStrAttr3;
  Assignable<WireList<Photo>> Photos;
  Assignable<WireList<PText>> Texts;
  Assignable<WireList<Stamp>> Stamps;

  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("PageTitle", s.PageTitle);
    v("PageNo", s.PageNo);
    v("BackgroundImage", s.BackgroundImage);
    v("BackgroundColor", s.BackgroundColor);
    v("ExStrAttr1", s.ExStrAttr1);
    v("ExStrAttr2", s.ExStrAttr2);
    v("ExStrAttr3", s.ExStrAttr3);
    v("Photos", s.Photos);
    v("Texts", s.Texts);
    v("Stamps", s.Stamps);
  }
};

// A work or a template.
struct Book {
  static constexpr const char* kTypeName = "Book";
  Text BookTitle;
  Text CreateDate;
  Text LastEditDate;
  Text Author;
  int32_t BookType = 0;
  int32_t PageCount = 0;
  int32_t SizeId = 0;
  double EditWidth = 0;
  double EditHeight = 0;
  double Scale = 0;
  Text ExStrAttr1;
  Text ExStrAttr2;
  Text ExStrAttr3;
  Assignable<WireList<BookPage>> Pages;

  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("BookTitle", s.BookTitle);
    v("CreateDate", s.CreateDate);
    v("LastEditDate", s.LastEditDate);
    v("Author", s.Author);
    v("BookType", s.BookType);
    v("PageCount", s.PageCount);
    v("SizeId", s.SizeId);
    v("EditWidth", s.EditWidth);
    v("EditHeight", s.EditHeight);
    v("Scale", s.Scale);
    v("ExStrAttr1", s.ExStrAttr1);
    v("ExStrAttr2", s.ExStrAttr2);
    v("ExStrAttr3", s.ExStrAttr3);
    v("Pages", s.Pages);
  }
};

// One font offered by the server.
struct p_supFonts {
  static constexpr const char* kTypeName = "p_supFonts";
  int32_t ID = 0;
  Text FontName;
  Text Thumb1;
  Text Thumb2;
  bool IsSysFont = false;
  Text FontFilePath;
  bool Del = false;

  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("ID", s.ID);
    v("FontName", s.FontName);
    v("Thumb1", s.Thumb1);
    v("Thumb2", s.Thumb2);
    v("IsSysFont", s.IsSysFont);
    v("FontFilePath", s.FontFilePath);
    v("Del", s.Del);
  }
};

struct ProductModel {
  static constexpr const char* kTypeName = "ProductModel";
  int32_t prod_id = 0;
  int32_t prod_sortorder = 0;
  int32_t prodinfo_ptid = 0;
  Text prodinfo_name;
  Text prodinfo_thumb;
  double prod_market_price = 0;
  double prod_price = 0;
  Text pt_typename;
  int32_t prod_bindtype_id = 0;
  int32_t ppt_ptheme_id = 0;
  int32_t prodinfo_pagenum = 0;
  int32_t prodinfo_maxpagenum = 0;
  double prod_page_price = 0;
  int32_t ptheme_id = 0;
  double psWH = 0;
  Text strParm;
  int32_t prod_sizeid = 0;
  int32_t prodinfo_minpagenum = 0;
  int32_t prodinfo_minphotos = 0;
  int32_t prodinfo_maxphotos = 0;
  Text prod_sortno;

  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("prod_id", s.prod_id);
    v("prod_sortorder", s.prod_sortorder);
    v("prodinfo_ptid", s.prodinfo_ptid);
    v("prodinfo_name", s.prodinfo_name);
    v("prodinfo_thumb", s.prodinfo_thumb);
    v("prod_market_price", s.prod_market_price);
    v("prod_price", s.prod_price);
    v("pt_typename", s.pt_typename);
    v("prod_bindtype_id", s.prod_bindtype_id);
    v("ppt_ptheme_id", s.ppt_ptheme_id);
    v("prodinfo_pagenum", s.prodinfo_pagenum);
    v("prodinfo_maxpagenum", s.prodinfo_maxpagenum);
    v("prod_page_price", s.prod_page_price);
    v("ptheme_id", s.ptheme_id);
    v("psWH", s.psWH);
    v("strParm", s.strParm);
    v("prod_sizeid", s.prod_sizeid);
    v("prodinfo_minpagenum", s.prodinfo_minpagenum);
    v("prodinfo_minphotos", s.prodinfo_minphotos);
    v("prodinfo_maxphotos", s.prodinfo_maxphotos);
    v("prod_sortno", s.prod_sortno);
  }
};

struct ThemeModel {
  static constexpr const char* kTypeName = "ThemeModel";
  int32_t ptheme_id = 0;
  int32_t ptheme_ptid = 0;
  Text ptheme_themename;

  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("ptheme_id", s.ptheme_id);
    v("ptheme_ptid", s.ptheme_ptid);
    v("ptheme_themename", s.ptheme_themename);
  }
};

struct ProductsType {
  static constexpr const char* kTypeName = "ProductsType";
  int32_t pt_id = 0;
  Text pt_typename;
  int32_t pt_sortorder = 0;

  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("pt_id", s.pt_id);
    v("pt_typename", s.pt_typename);
    v("pt_sortorder", s.pt_sortorder);
  }
};

struct PicSizeModel {
  static constexpr const char* kTypeName = "PicSizeModel";
  int32_t pp_id = 0;
  int32_t pp_ptid = 0;
  Text pp_sizename;

  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("pp_id", s.pp_id);
    v("pp_ptid", s.pp_ptid);
    v("pp_sizename", s.pp_sizename);
  }
};

struct p_bindtype {
  static constexpr const char* kTypeName = "p_bindtype";
  int32_t pbt_id = 0;
  int32_t pbt_ptid = 0;
  Text pbt_bindtype_name;
  Text pbt_remarks;

  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("pbt_id", s.pbt_id);
    v("pbt_ptid", s.pbt_ptid);
    v("pbt_bindtype_name", s.pbt_bindtype_name);
    v("pbt_remarks", s.pbt_remarks);
  }
};

struct p_custom_type {
  static constexpr const char* kTypeName = "p_custom_type";
  int32_t pct_id = 0;
  int32_t pct_ptid = 0;
  Text pct_typename;
  Text pct_icon;
  Text pct_banner;
  bool pct_enable = false;
  int32_t pct_sortorder = 0;  // nillable
  bool pct_showtheme = false;
  Text pct_indexpic;
  bool pct_indexshow = false;
  bool pct_client = false;
  bool pct_isdiy = false;
  Text pct_bindlist;
  Text pct_themelist;
  Text pct_sizelist;

  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("pct_id", s.pct_id);
    v("pct_ptid", s.pct_ptid);
    v("pct_typename", s.pct_typename);
    v("pct_icon", s.pct_icon);
    v("pct_banner", s.pct_banner);
    v("pct_enable", s.pct_enable);
    v("pct_sortorder", s.pct_sortorder);
    v("pct_showtheme", s.pct_showtheme);
    v("pct_indexpic", s.pct_indexpic);
    v("pct_indexshow", s.pct_indexshow);
    v("pct_client", s.pct_client);
    v("pct_isdiy", s.pct_isdiy);
    v("pct_bindlist", s.pct_bindlist);
    v("pct_themelist", s.pct_themelist);
    v("pct_sizelist", s.pct_sizelist);
  }
};

struct p_custom_product {
  static constexpr const char* kTypeName = "p_custom_product";
  int32_t pcp_id = 0;
  int32_t pcp_pct_id = 0;       // nillable
  int32_t pcp_prodinfo_id = 0;  // nillable
  bool pcp_enable = false;
  int32_t pcp_sortorder = 0;  // nillable

  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("pcp_id", s.pcp_id);
    v("pcp_pct_id", s.pcp_pct_id);
    v("pcp_prodinfo_id", s.pcp_prodinfo_id);
    v("pcp_enable", s.pcp_enable);
    v("pcp_sortorder", s.pcp_sortorder);
  }
};

// The catalogue.
struct ProductsInfo {
  static constexpr const char* kTypeName = "ProductsInfo";
  Assignable<WireList<ProductModel>> listProduct;
  Assignable<WireList<ThemeModel>> listTheme;
  Assignable<WireList<ProductsType>> listPType;
  Assignable<WireList<PicSizeModel>> liPicSize;
  Assignable<WireList<p_bindtype>> liBindType;
  Assignable<WireList<p_custom_type>> listCType;
  Assignable<WireList<p_custom_product>> listCProd;

  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("listProduct", s.listProduct);
    v("listTheme", s.listTheme);
    v("listPType", s.listPType);
    v("liPicSize", s.liPicSize);
    v("liBindType", s.liBindType);
    v("listCType", s.listCType);
    v("listCProd", s.listCProd);
  }
};

struct ClientConfig {
  static constexpr const char* kTypeName = "ClientConfig";
  Text Title;
  Text IndexPicUrl;

  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("Title", s.Title);
    v("IndexPicUrl", s.IndexPicUrl);
  }
};

// ---- Request wrappers: the operation element with its request elements, in order ----

struct GetTemplateRequest {
  static constexpr const char* kTypeName = "GetTemplate";
  int32_t tmpId = 0;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("tmpId", s.tmpId);
  }
};

// Operations without request elements.
template <const char* Name>
struct EmptyRequest {
  static constexpr const char* kTypeName = Name;
  template <class S, class V>
  static void Fields(S&, V&) {}
};
inline constexpr char kGetSupFonts[] = "GetSupFonts";
inline constexpr char kGetProductList[] = "GetProductList";
inline constexpr char kGetClientConfig[] = "GetClientConfig";
using GetSupFontsRequest = EmptyRequest<kGetSupFonts>;
using GetProductListRequest = EmptyRequest<kGetProductList>;
using GetClientConfigRequest = EmptyRequest<kGetClientConfig>;

// CreateNewWork and CreateNewWorkAndAddToCart carry the same elements.
template <const char* Name>
struct NewWorkRequest {
  static constexpr const char* kTypeName = Name;
  Book book;
  std::string wimg;
  std::string userTicket;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("book", s.book);
    v("wimg", s.wimg);
    v("userTicket", s.userTicket);
  }
};
inline constexpr char kCreateNewWork[] = "CreateNewWork";
inline constexpr char kCreateNewWorkAndAddToCart[] = "CreateNewWorkAndAddToCart";
using CreateNewWorkRequest = NewWorkRequest<kCreateNewWork>;
using CreateNewWorkAndAddToCartRequest = NewWorkRequest<kCreateNewWorkAndAddToCart>;

struct CreateNewWorkAndPostOrderRequest {
  static constexpr const char* kTypeName = "CreateNewWorkAndPostOrder";
  Book book;
  std::string wimg;
  std::string userTicket;
  std::string ReceivePeople;
  std::string PostCode;
  std::string Phone;
  std::string Remark;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("book", s.book);
    v("wimg", s.wimg);
    v("userTicket", s.userTicket);
    v("ReceivePeople", s.ReceivePeople);
    v("PostCode", s.PostCode);
    v("Phone", s.Phone);
    v("Remark", s.Remark);
  }
};

// WorkComplete and HttpUploadWorkComplete carry the same elements.
template <const char* Name>
struct WorkCompleteRequestOf {
  static constexpr const char* kTypeName = Name;
  int32_t wid = 0;
  std::string userTicket;
  template <class S, class V>
  static void Fields(S& s, V& v) {
    v("wid", s.wid);
    v("userTicket", s.userTicket);
  }
};
inline constexpr char kWorkComplete[] = "WorkComplete";
inline constexpr char kHttpUploadWorkComplete[] = "HttpUploadWorkComplete";
using WorkCompleteRequest = WorkCompleteRequestOf<kWorkComplete>;
using HttpUploadWorkCompleteRequest = WorkCompleteRequestOf<kHttpUploadWorkComplete>;

}  // namespace albumist::tmpsvc
