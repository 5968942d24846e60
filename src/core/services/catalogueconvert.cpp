#include "services/catalogueconvert.h"

#include "model/cataloguerules.h"
#include "services/wireconvert.h"

using albumist::wireconvert::CopyToModel;

namespace {

template <class Wire, class Model>
void copyList(const albumist::soap::Assignable<albumist::soap::WireList<Wire>>& from, TMObjectList<Model>& to) {
  for (const Wire& item : from.value()) CopyToModel(item, to.Add());
}

bool convertProduct(const albumist::tmpsvc::ProductModel& p, ProductModel& l, const std::string& pageSetting,
                    std::string& ErrorMsg) {
  CopyToModel(p, l);
  l.prodinfo_pctid = 0;
  return albumist::ApplyPageSetting(l, p.prodinfo_pagenum, p.prodinfo_minpagenum, pageSetting, ErrorMsg);
}

}  // namespace

bool ProdsInfoFromService(const albumist::tmpsvc::ProductsInfo& serviceInfo, TProductsInfo& info,
                          const std::string& pageSetting, std::string& ErrorMsg) {
  info.listProduct.Clear();
  info.listTheme.Clear();
  info.listPType.Clear();
  info.liPicSize.Clear();
  info.liBindType.Clear();
  info.listCType.Clear();
  info.listCProd.Clear();
  for (const auto& product : serviceInfo.listProduct.value())
    if (!convertProduct(product, info.listProduct.Add(), pageSetting, ErrorMsg)) return false;
  copyList(serviceInfo.listTheme, info.listTheme);
  copyList(serviceInfo.listPType, info.listPType);
  copyList(serviceInfo.liPicSize, info.liPicSize);
  for (const auto& bindType : serviceInfo.liBindType.value()) {
    p_bindtype& local = info.liBindType.Add();
    CopyToModel(bindType, local);
    local.pbt_Remarks = bindType.pbt_remarks.value();  // spelled differently on the wire
  }
  copyList(serviceInfo.listCType, info.listCType);
  copyList(serviceInfo.listCProd, info.listCProd);
  albumist::DeriveProductCategories(info);
  return true;
}
