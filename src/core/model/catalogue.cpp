#include "model/catalogue.h"

ALB_PROPERTIES(ProductModel, ALB_PROP(prod_id), ALB_PROP(prod_sortorder), ALB_PROP(prodinfo_ptid),
               ALB_PROP(prodinfo_pctid), ALB_PROP(prodinfo_name), ALB_PROP(prodinfo_thumb),
               ALB_PROP(prod_market_price), ALB_PROP(prod_price), ALB_PROP(pt_typename),
               ALB_PROP(prod_bindtype_id), ALB_PROP(ppt_ptheme_id), ALB_PROP(prodinfo_pagenum),
               ALB_PROP(prodinfo_maxpagenum), ALB_PROP(prod_page_price), ALB_PROP(ptheme_id), ALB_PROP(psWH),
               ALB_PROP(strParm), ALB_PROP(prod_sizeid), ALB_PROP(prodinfo_minpagenum),
               ALB_PROP(prodinfo_minphotos), ALB_PROP(prodinfo_maxphotos), ALB_PROP(prod_sortno))

ALB_PROPERTIES(ThemeModel, ALB_PROP(ptheme_id), ALB_PROP(ptheme_ptid), ALB_PROP(ptheme_themename))

ALB_PROPERTIES(ProductsType, ALB_PROP(pt_id), ALB_PROP(pt_typename), ALB_PROP(pt_sortorder))

ALB_PROPERTIES(PicSizeModel, ALB_PROP(pp_id), ALB_PROP(pp_ptid), ALB_PROP(pp_sizename), ALB_PROP(pp_sortno))

ALB_PROPERTIES(p_bindtype, ALB_PROP(pbt_id), ALB_PROP(pbt_ptid), ALB_PROP(pbt_bindtype_name), ALB_PROP(pbt_Remarks))

ALB_PROPERTIES(p_custom_type, ALB_PROP(pct_id), ALB_PROP(pct_ptid), ALB_PROP(pct_typename), ALB_PROP(pct_icon),
               ALB_PROP(pct_banner), ALB_PROP(pct_enable), ALB_PROP(pct_sortorder), ALB_PROP(pct_showtheme),
               ALB_PROP(pct_indexpic), ALB_PROP(pct_indexshow), ALB_PROP(pct_client), ALB_PROP(pct_isdiy),
               ALB_PROP(pct_bindlist), ALB_PROP(pct_themelist), ALB_PROP(pct_sizelist))

ALB_PROPERTIES(p_custom_product, ALB_PROP(pcp_id), ALB_PROP(pcp_pct_id), ALB_PROP(pcp_prodinfo_id),
               ALB_PROP(pcp_enable), ALB_PROP(pcp_sortorder))

ALB_PROPERTIES(TProductsInfo, ALB_PROP(listProduct), ALB_PROP(listTheme), ALB_PROP(listPType), ALB_PROP(liPicSize),
               ALB_PROP(liBindType), ALB_PROP(listCType), ALB_PROP(listCProd))

ALB_PROPERTIES(TProductInfo, ALB_PROP(prod_id), ALB_PROP(prodinfo_ptid), ALB_PROP(prodinfo_name),
               ALB_PROP(pt_typename), ALB_PROP(prod_bindtype_id), ALB_PROP(pbt_bindtype_name),
               ALB_PROP(prod_sizeid), ALB_PROP(pp_sizename), ALB_PROP(ptheme_id), ALB_PROP(ptheme_themename),
               ALB_PROP(ManuInfo), ALB_PROP(templateid))

ALB_PROPERTIES(TClientConfig, ALB_PROP(Title), ALB_PROP(IndexPicUrl), ALB_PROP(Url), ALB_PROP(TaoBaoUrl),
               ALB_PROP(QQ), ALB_PROP(WW), ALB_PROP(Urllabel), ALB_PROP(TaoBaolabel))

ALB_PROPERTIES(TCustomType, ALB_PROP(TypeId), ALB_PROP(TypeName), ALB_PROP(Visible))

ALB_PROPERTIES(TCustomDefine, ALB_PROP(ShowTheme), ALB_PROP(ShowShape), ALB_PROP(CTypes))
