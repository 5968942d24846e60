// A work archive from outside imported as a new local work, as the tool and the window import
// it: unpacked, its document, product and photo lists read, its row written. Every shop address
// points at a closed port, so nothing leaves the machine. Nothing may be written outside the
// program folder; a failed import leaves no work folder and no row; an imported work is listed
// and its document reads.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/appcontext.h"
#include "foundation/codepage.h"
#include "model/catalogue.h"
#include "store/maindata.h"
#include "store/workfiles.h"
#include "store/workimport.h"
#include "store/workinfo.h"
#include "support/fuzzsupport.h"

namespace albumist {
namespace {

constexpr const char* kClosedShop = "127.0.0.1:1";

std::shared_ptr<const TProductsInfo> Catalogue() {
  auto catalogue = std::make_shared<TProductsInfo>();
  for (int id : {1, 42, 101}) {
    ProductModel& product = catalogue->listProduct.Add();
    product.prod_id = id;
    product.prodinfo_ptid = 101;
    product.prodinfo_name = "照片书";
    product.strParm = "pages=20";
  }
  return catalogue;
}

}  // namespace
}  // namespace albumist

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace albumist;
  fuzz::SetUpOnce();
  static const std::shared_ptr<const TProductsInfo> catalogue = Catalogue();
  fuzz::TempFolder root;
  const std::string archive = root.Write("work.zip", fuzz::AsText(data, size));
  const std::string program = root.File("program/");
  std::filesystem::create_directories(program);
  std::string config = "[Manage]\r\n";
  for (const char* key : {"RegUrl", "DiyUrl", "CookieDomain", "ShopUrl", "TmpGetImage", "TmpService", "UploadHost"})
    config += std::string(key) + "=" + kClosedShop + "\r\n";
  fuzz::WriteBytes(program + kConfigFileName, config);

  AppContext app(program);
  app.config.FManuInfo = "ACME";
  TMainData mainData(app.config, app.log, app.ports);
  std::string error;
  fuzz::Expect(mainData.OpenDataAccess(error), "the database does not open: " + error);

  WorkImportOptions options;
  options.workName = "导入的作品";
  options.archivePath = archive;
  options.catalogue = catalogue;
  options.limits.maxTotalBytes = 8 << 20;
  options.limits.maxEntries = 64;
  options.photoWorkers = 1;
  std::unique_ptr<TWorkInfo> work;
  const bool imported = ImportWork(app, mainData, options, work, error);

  fuzz::Expect(IsValidUtf8(error), "the import's message is no UTF-8: " + error);
  for (const std::string& entry : fuzz::ListTree(root.Path()))
    fuzz::Expect(entry == "work.zip" || entry == "program" || entry.starts_with("program/"),
                 "the import wrote outside the program folder: " + entry);

  std::vector<LocalGoodRow> rows;
  fuzz::Expect(mainData.ListWorks(WorksQuery(), rows, error), "the works do not list: " + error);
  const std::string works = program + "UserData/Work";
  if (!imported) {
    fuzz::Expect(!work, "a failed import handed out a work");
    fuzz::Expect(rows.empty(), "a failed import left a row");
    fuzz::Expect(!std::filesystem::exists(works) || std::filesystem::is_empty(works),
                 "a failed import left a work folder");
    return 0;
  }
  fuzz::Expect(work != nullptr, "an import succeeded without a work");
  fuzz::Expect(rows.size() == 1 && rows[0].WorkId == work->workid.Text(), "the imported work is not listed once");
  TBook book;
  fuzz::Expect(ReadBookXml(work->userWorkRoot, book, error), "the imported work's document does not read: " + error);
  return 0;
}
