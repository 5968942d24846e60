#pragma once
// The work being designed: its id, folder, document, product description and order details.
#include <memory>
#include <string>

#include "foundation/globalinfo.h"
#include "foundation/workid.h"
#include "model/catalogue.h"
#include "model/workmodel.h"

namespace albumist {

enum TEditorWorkMode { twCreate, twEdit };

class TWorkInfo {
 public:
  // A work with its id (by default a fresh one) and the folder named by it (not created here;
  // the first save or import creates it), no document, an empty product description.
  explicit TWorkInfo(const TGlobalInfo& info, WorkId id = WorkId::New());
  TWorkInfo(const TWorkInfo&) = delete;
  TWorkInfo& operator=(const TWorkInfo&) = delete;

  // Fills `productinfo` from the catalogue's product, its theme, size and binding type, and
  // names the work after the product. What the catalogue lacks stays at its default.
  void GrenProdsInfo(const TProductsInfo& catalogue, const std::string& manuInfo, int productId, int templateId);

  int32_t GoodType = 0;  // 0: not set, the book's BookType counts; 1: photo print
  std::unique_ptr<TBook> book;
  std::string ProdArgs;
  WorkId workid;
  TEditorWorkMode workmode = twCreate;
  std::string userWorkRoot;  // with trailing "/"
  std::string saveBookName;
  double price = 0;
  TProductInfo productinfo;
  // Order details of an export.
  std::string userinfo;
  std::string realusername;
  std::string QQ;
  std::string WW;
  std::string tel;
  std::string SizeName;
  std::string Remark;
  std::string ExportSaveOrderNo;
  std::string address;
};

// The one current work of the client, kept on the main thread: starting, importing or
// reopening a work replaces (and frees) the previous one.
class CurrentWork {
 public:
  TWorkInfo& Replace(std::unique_ptr<TWorkInfo> work);
  // The current work, or null before the first one.
  TWorkInfo* Get() const { return work.get(); }
  void Clear() { work.reset(); }

 private:
  std::unique_ptr<TWorkInfo> work;
};

}  // namespace albumist
