#include "services/productsloader.h"

#include "app/log.h"
#include "services/tmpoperations.h"

TGetProdsInfo::TGetProdsInfo(const TGlobalInfo& info, const albumist::MainThreadPort& mainThread,
                             TProductsInfo& prodsInfo, TGetProdsCallBack callback, const void* AOwner,
                             TFontsKeeper keepFonts)
    : info_(info),
      FprodsInfo(prodsInfo),
      Fcallback(std::move(callback)),
      fetchFonts_(AOwner != nullptr),
      keepFonts_(std::move(keepFonts)),
      worker("product data loader", albumist::DayLog(info.ProgramFolder()), mainThread,
             [this](std::stop_token stop) { Execute(stop); }) {}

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
    if (FetchServerFonts(info_, fonts, ignored) && !stop.stop_requested() && keepFonts_) keepFonts_(*fonts);
  }
}
