#include "services/productsloader.h"

#include <exception>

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
      thread_([this] { Execute(); }) {}

TGetProdsInfo::~TGetProdsInfo() {
  if (thread_.joinable()) thread_.join();
}

bool TGetProdsInfo::Finished() const { return finished_.load(); }

void TGetProdsInfo::Execute() {
  try {
    std::string errorMsg;
    const bool success = FetchProductList(info_, FprodsInfo, errorMsg);
    if (Fcallback) {
      // Without waiting: the font step may run while the handler does.
      postToMainThread([callback = Fcallback, success, errorMsg] { callback(success, errorMsg); });
    }
    if (fetchFonts_) {
      std::unique_ptr<TFontsClass> fonts;
      std::string ignored;  // the failure is already in the log
      if (FetchServerFonts(info_, fonts, ignored)) {
        std::string writeError;
        if (!TMXMLPersistent::SaveObjToXMLFile(*fonts, info_.FLocalTmpFontsDirRoot + albumist::kAllFontsFileName,
                                               writeError))
          WriteLog(writeError);
      }
    }
  } catch (const std::exception& e) {
    WriteLog(e.what());
  } catch (...) {
    WriteLog("product data loader: unknown error");
  }
  finished_.store(true);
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
