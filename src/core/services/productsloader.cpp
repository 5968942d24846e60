#include "services/productsloader.h"

#include "app/fileutils.h"
#include "app/log.h"
#include "app/mainthread.h"
#include "app/messageports.h"
#include "model/workmodel.h"
#include "model/xmlpersistent.h"
#include "services/tmpoperations.h"

TGetProdsInfo::TGetProdsInfo(const TGlobalInfo& info, TProductsInfo& prodsInfo, TGetProdsCallBack callback,
                             const void* AOwner)
    : info_(info),
      FprodsInfo(prodsInfo),
      Fcallback(std::move(callback)),
      fetchFonts_(AOwner != nullptr),
      worker("product data loader", [this](std::stop_token stop) { Execute(stop); }) {}

TGetProdsInfo::~TGetProdsInfo() = default;

bool TGetProdsInfo::Finished() const { return worker.Finished(); }

void TGetProdsInfo::Execute(const std::stop_token& stop) {
  std::string errorMsg;
  const bool success = FetchProductList(info_, FprodsInfo, errorMsg);
  if (Fcallback) {
    // Without waiting: the font step may run while the handler does.
    albumist::BackgroundWorker::PostResult([callback = Fcallback, success, errorMsg] { callback(success, errorMsg); });
  }
  if (fetchFonts_ && !stop.stop_requested()) {
    std::unique_ptr<TFontsClass> fonts;
    std::string ignored;  // the failure is already in the log
    if (FetchServerFonts(info_, fonts, ignored) && !stop.stop_requested()) {
      std::string writeError;
      if (!TMXMLPersistent::SaveObjToXMLFile(*fonts, info_.FLocalTmpFontsDirRoot + albumist::kAllFontsFileName,
                                             writeError))
        WriteLog(writeError);
    }
  }
}

namespace albumist {

std::unique_ptr<TProductsInfo> ReadStoredProductsInfo(const TGlobalInfo& info) {
  auto stored = std::make_unique<TProductsInfo>();
  if (!TMXMLPersistent::LoadObjFromXMLFile(*stored, info.FProdutsInfoPath + kProductsInfoFileName))
    stored = std::make_unique<TProductsInfo>();  // a half-read catalogue is no catalogue
  return stored;
}

void OnProductsLoaded(const TGlobalInfo& info, const TProductsInfo& currentProdsInfo,
                      const TProductsInfo& newProdsInfo, bool ActionSuccess, const std::string& ErrorMsg) {
  if (!ActionSuccess) {
    WriteLog(ErrorMsg);
    return;
  }
  EnsureFolder(info.FProdutsInfoPath);
  if (newProdsInfo.listProduct.size() != currentProdsInfo.listProduct.size()) ShowInfo("本地产品已更新完毕!");
  std::string writeError;
  if (!TMXMLPersistent::SaveObjToXMLFile(newProdsInfo, info.FProdutsInfoPath + kProductsInfoFileName, writeError))
    WriteLog(writeError);
}

}  // namespace albumist
