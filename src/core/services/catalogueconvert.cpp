#include "services/catalogueconvert.h"

#include <unordered_map>
#include <vector>

#include "app/textutils.h"
#include "services/wireconvert.h"

using albumist::wireconvert::CopyToModel;

namespace {

std::vector<std::string> splitItems(const std::string& text) {
  std::vector<std::string> items;
  std::string current;
  for (char c : text) {
    if (c == '@' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!current.empty()) items.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) items.push_back(std::move(current));
  return items;
}

template <class Wire, class Model>
void copyList(const albumist::soap::Assignable<albumist::soap::WireList<Wire>>& from, TMObjectList<Model>& to) {
  for (const Wire& item : from.value()) CopyToModel(item, to.Add());
}

// Page counts of one product (steps that depend on the setting and the service's values).
bool convertProduct(const albumist::tmpsvc::ProductModel& p, ProductModel& l, const std::string& pageSetting,
                    std::string& ErrorMsg) {
  CopyToModel(p, l);
  l.prodinfo_pctid = 0;
  int32_t pages = 0, minPages = 0;
  if (!GetPageSetting(pageSetting, p.prodinfo_ptid, pages, minPages, ErrorMsg)) return false;
  const std::string servicePages = "mip=" + std::to_string(p.prodinfo_pagenum);
  l.prodinfo_pagenum = pages;
  if (pages == 0) l.prodinfo_pagenum = p.prodinfo_pagenum;
  else l.strParm = albumist::ReplaceAll(l.strParm, servicePages, "mip=" + std::to_string(pages));
  if (minPages != 0) l.prodinfo_minpagenum = minPages;
  if (l.prodinfo_pagenum != l.prodinfo_minpagenum && l.prodinfo_pagenum > l.prodinfo_minpagenum &&
      l.prodinfo_minpagenum > 0)
    l.strParm = albumist::ReplaceAll(l.strParm, servicePages, "mip=" + std::to_string(l.prodinfo_minpagenum));
  if (l.strParm.find("dip") == std::string::npos) l.strParm += ",dip=" + std::to_string(l.prodinfo_pagenum);
  return true;
}

void deriveCategories(TProductsInfo& info) {
  std::unordered_map<int32_t, int32_t> categoryOfProduct;  // first membership wins
  for (const p_custom_product& entry : info.listCProd) categoryOfProduct.try_emplace(entry.pcp_prodinfo_id, entry.pcp_pct_id);
  std::unordered_map<int32_t, const std::string*> nameOfCategory;  // last type wins
  for (const p_custom_type& type : info.listCType) nameOfCategory[type.pct_id] = &type.pct_typename;
  for (ProductModel& product : info.listProduct) {
    auto membership = categoryOfProduct.find(product.prod_id);
    product.prodinfo_pctid = membership == categoryOfProduct.end() ? 0 : membership->second;
    if (product.prodinfo_pctid == 0) continue;
    auto name = nameOfCategory.find(product.prodinfo_pctid);
    if (name != nameOfCategory.end()) product.pt_typename = *name->second;
  }
}

}  // namespace

bool GetPageSetting(const std::string& pageSetting, int32_t typeId, int32_t& pageCount, int32_t& minPageCount,
                    std::string& ErrorMsg) {
  pageCount = 0;
  minPageCount = 0;
  const std::string type = std::to_string(typeId);
  for (const std::string& item : splitItems(pageSetting)) {
    std::vector<std::string> parts = albumist::Split(item, '*');
    if (parts.size() != 3 || parts[0] != type) continue;
    auto pages = albumist::ParseInt32(parts[1]);
    auto minimum = albumist::ParseInt32(parts[2]);
    if (!pages || !minimum) {
      ErrorMsg = "PageSetting \"" + item + "\" does not hold two integers";
      return false;
    }
    pageCount = *pages;
    minPageCount = *minimum;
    return true;
  }
  return true;
}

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
  deriveCategories(info);
  return true;
}
