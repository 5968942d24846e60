/*
 * Lists, for each catalogue, product-description and installation-file class, the properties the
 * persistence layer reads and writes. TMClassInfo takes each list in this order after its parent's
 * properties. Names given here must match the fields declared in catalogue.h. NotOnWire keeps a
 * field off the wire (prodinfo_pctid, pp_sortno). OnWireAs gives pbt_Remarks the element name
 * pbt_remarks, which differs from its field name only in case.
 */
#include "model/catalogue.h"

namespace albumist {

// ProductModel lists the fields of its ProductFields base. prodinfo_pctid stays off the wire
// because DeriveProductCategories sets it from listCProd. The order of this list is the property
// order, so PropIndex positions and AssignObject's copy order follow it.
ALB_PROPERTIES(ProductModel, ALB_PROP(prod_id), ALB_PROP(prod_sortorder), ALB_PROP(prodinfo_ptid),
               ALB_PROP(prodinfo_pctid).NotOnWire(), ALB_PROP_OPTIONAL(prodinfo_name), ALB_PROP_OPTIONAL(prodinfo_thumb),
               ALB_PROP(prod_market_price), ALB_PROP(prod_price), ALB_PROP_OPTIONAL(pt_typename),
               ALB_PROP(prod_bindtype_id), ALB_PROP(ppt_ptheme_id), ALB_PROP(prodinfo_pagenum),
               ALB_PROP(prodinfo_maxpagenum), ALB_PROP(prod_page_price), ALB_PROP(ptheme_id), ALB_PROP(psWH),
               ALB_PROP_OPTIONAL(strParm), ALB_PROP(prod_sizeid), ALB_PROP(prodinfo_minpagenum),
               ALB_PROP(prodinfo_minphotos), ALB_PROP(prodinfo_maxphotos), ALB_PROP_OPTIONAL(prod_sortno))

ALB_PROPERTIES(ThemeModel, ALB_PROP(ptheme_id), ALB_PROP(ptheme_ptid), ALB_PROP_OPTIONAL(ptheme_themename))

ALB_PROPERTIES(ProductsType, ALB_PROP(pt_id), ALB_PROP_OPTIONAL(pt_typename), ALB_PROP(pt_sortorder))

ALB_PROPERTIES(PicSizeModel, ALB_PROP(pp_id), ALB_PROP(pp_ptid), ALB_PROP_OPTIONAL(pp_sizename), ALB_PROP(pp_sortno).NotOnWire())

ALB_PROPERTIES(p_bindtype, ALB_PROP(pbt_id), ALB_PROP(pbt_ptid), ALB_PROP_OPTIONAL(pbt_bindtype_name), ALB_PROP_OPTIONAL(pbt_Remarks).OnWireAs("pbt_remarks"))

ALB_PROPERTIES(p_custom_type, ALB_PROP(pct_id), ALB_PROP(pct_ptid), ALB_PROP_OPTIONAL(pct_typename), ALB_PROP_OPTIONAL(pct_icon),
               ALB_PROP_OPTIONAL(pct_banner), ALB_PROP(pct_enable), ALB_PROP(pct_sortorder), ALB_PROP(pct_showtheme),
               ALB_PROP_OPTIONAL(pct_indexpic), ALB_PROP(pct_indexshow), ALB_PROP(pct_client), ALB_PROP(pct_isdiy),
               ALB_PROP_OPTIONAL(pct_bindlist), ALB_PROP_OPTIONAL(pct_themelist), ALB_PROP_OPTIONAL(pct_sizelist))

ALB_PROPERTIES(p_custom_product, ALB_PROP(pcp_id), ALB_PROP(pcp_pct_id), ALB_PROP(pcp_prodinfo_id),
               ALB_PROP(pcp_enable), ALB_PROP(pcp_sortorder))

ALB_PROPERTIES(TProductsInfo, ALB_PROP_OPTIONAL(listProduct), ALB_PROP_OPTIONAL(listTheme), ALB_PROP_OPTIONAL(listPType), ALB_PROP_OPTIONAL(liPicSize),
               ALB_PROP_OPTIONAL(liBindType), ALB_PROP_OPTIONAL(listCType), ALB_PROP_OPTIONAL(listCProd))

ALB_PROPERTIES(TProductInfo, ALB_PROP(prod_id), ALB_PROP(prodinfo_ptid), ALB_PROP(prodinfo_name),
               ALB_PROP(pt_typename), ALB_PROP(prod_bindtype_id), ALB_PROP(pbt_bindtype_name),
               ALB_PROP(prod_sizeid), ALB_PROP(pp_sizename), ALB_PROP(ptheme_id), ALB_PROP(ptheme_themename),
               ALB_PROP(ManuInfo), ALB_PROP(templateid))

ALB_PROPERTIES(TClientConfig, ALB_PROP(Title), ALB_PROP(IndexPicUrl), ALB_PROP(Url), ALB_PROP(TaoBaoUrl),
               ALB_PROP(QQ), ALB_PROP(WW), ALB_PROP(Urllabel), ALB_PROP(TaoBaolabel))

ALB_PROPERTIES(TCustomType, ALB_PROP(TypeId), ALB_PROP(TypeName), ALB_PROP(Visible))

ALB_PROPERTIES(TCustomDefine, ALB_PROP(ShowTheme), ALB_PROP(ShowShape), ALB_PROP(CTypes))

}  // namespace albumist
