#pragma once
// The shop's catalogue (ProdutsInfo.xml), the product description of one work
// (productinfo.xml) and the two optional installation files that brand and tailor the client
// (config.xml, custom.xml).
#include <cstdint>
#include <string>

#include "model/persistent.h"

namespace albumist {

// The fields of one catalogue product, as a plain struct: the product model stores them here
// and the catalogue page's dataset rows hold the same fields without being persistent.
struct ProductFields {
  int32_t prod_id = 0;
  int32_t prod_sortorder = 0;
  int32_t prodinfo_ptid = 0;
  // Custom category id, derived from listCProd; 0 when the product is in no category.
  int32_t prodinfo_pctid = 0;
  std::string prodinfo_name;
  std::string prodinfo_thumb;
  double prod_market_price = 0;
  double prod_price = 0;
  std::string pt_typename;
  int32_t prod_bindtype_id = 0;
  int32_t ppt_ptheme_id = 0;
  int32_t prodinfo_pagenum = 0;
  int32_t prodinfo_maxpagenum = 0;
  double prod_page_price = 0;
  int32_t ptheme_id = 0;
  // Positive for landscape shapes, negative for portrait, near 0 for square.
  double psWH = 0;
  // Comma-separated designer parameters ("mip=…", "dip=…").
  std::string strParm;
  int32_t prod_sizeid = 0;
  int32_t prodinfo_minpagenum = 0;
  int32_t prodinfo_minphotos = 0;
  int32_t prodinfo_maxphotos = 0;
  std::string prod_sortno;
};

class ProductModel : public TMPersistent, public ProductFields {
  ALB_PERSISTENT(ProductModel, TMPersistent)
};

class ThemeModel : public TMPersistent {
  ALB_PERSISTENT(ThemeModel, TMPersistent)
 public:
  int32_t ptheme_id = 0;
  int32_t ptheme_ptid = 0;
  std::string ptheme_themename;
};

class ProductsType : public TMPersistent {
  ALB_PERSISTENT(ProductsType, TMPersistent)
 public:
  int32_t pt_id = 0;
  std::string pt_typename;
  int32_t pt_sortorder = 0;
};

class PicSizeModel : public TMPersistent {
  ALB_PERSISTENT(PicSizeModel, TMPersistent)
 public:
  int32_t pp_id = 0;
  int32_t pp_ptid = 0;
  std::string pp_sizename;
  std::string pp_sortno;
};

class p_bindtype : public TMPersistent {
  ALB_PERSISTENT(p_bindtype, TMPersistent)
 public:
  int32_t pbt_id = 0;
  int32_t pbt_ptid = 0;
  std::string pbt_bindtype_name;
  std::string pbt_Remarks;
};

// A custom category shown as its own tab or entry.
class p_custom_type : public TMPersistent {
  ALB_PERSISTENT(p_custom_type, TMPersistent)
 public:
  int32_t pct_id = 0;
  int32_t pct_ptid = 0;
  std::string pct_typename;
  std::string pct_icon;
  std::string pct_banner;
  bool pct_enable = false;
  int32_t pct_sortorder = 0;
  bool pct_showtheme = false;
  std::string pct_indexpic;
  bool pct_indexshow = false;
  bool pct_client = false;
  bool pct_isdiy = false;
  std::string pct_bindlist;
  std::string pct_themelist;
  std::string pct_sizelist;
};

// Category membership of one product.
class p_custom_product : public TMPersistent {
  ALB_PERSISTENT(p_custom_product, TMPersistent)
 public:
  int32_t pcp_id = 0;
  int32_t pcp_pct_id = 0;
  int32_t pcp_prodinfo_id = 0;
  bool pcp_enable = false;
  int32_t pcp_sortorder = 0;
};

// The catalogue root; file ProdutsInfo.xml.
class TProductsInfo : public TMPersistent {
  ALB_PERSISTENT(TProductsInfo, TMPersistent)
 public:
  TMObjectList<ProductModel> listProduct;
  TMObjectList<ThemeModel> listTheme;
  TMObjectList<ProductsType> listPType;
  TMObjectList<PicSizeModel> liPicSize;
  TMObjectList<p_bindtype> liBindType;
  TMObjectList<p_custom_type> listCType;
  TMObjectList<p_custom_product> listCProd;
};

// The product description of one work; file productinfo.xml in the work folder.
class TProductInfo : public TMPersistent {
  ALB_PERSISTENT(TProductInfo, TMPersistent)
 public:
  int32_t prod_id = 0;
  int32_t prodinfo_ptid = 0;
  std::string prodinfo_name;
  std::string pt_typename;
  int32_t prod_bindtype_id = 0;
  std::string pbt_bindtype_name;
  int32_t prod_sizeid = 0;
  std::string pp_sizename;
  int32_t ptheme_id = 0;
  std::string ptheme_themename;
  std::string ManuInfo;
  // The template file is this id + ".xml" in the local template folder's XML sub-folder.
  int32_t templateid = 0;
};

// Branding file config.xml; every value is stored enciphered. Has no lists, so it is read
// without a registry entry.
class TClientConfig : public TMPersistent {
  ALB_PERSISTENT(TClientConfig, TMPersistent)
 public:
  std::string Title;
  std::string IndexPicUrl;
  std::string Url;
  std::string TaoBaoUrl;
  std::string QQ;
  std::string WW;
  std::string Urllabel;
  std::string TaoBaolabel;
};

class TCustomType : public TMPersistent {
  ALB_PERSISTENT(TCustomType, TMPersistent)
 public:
  int32_t TypeId = 0;
  std::string TypeName;
  bool Visible = false;
};

// Custom product types file custom.xml.
class TCustomDefine : public TMPersistent {
  ALB_PERSISTENT(TCustomDefine, TMPersistent)
 public:
  bool ShowTheme = false;
  bool ShowShape = false;
  TMObjectList<TCustomType> CTypes;
};

}  // namespace albumist
