/*
 * Runs the product loader's job on its background worker. It fetches the catalogue into the
 * caller's object and posts the outcome to the handler without waiting. When an owner was given
 * and no stop has been requested, it then fetches the server fonts and passes them to the keeper.
 */
#include "services/productsloader.h"

#include "foundation/log.h"
#include "services/tmpoperations.h"

namespace albumist {

TGetProdsInfo::TGetProdsInfo(const TGlobalInfo& globalInfo, const albumist::MainThreadPort& mainThread,
                             TProductsInfo& prodsInfo, TGetProdsCallBack callback, const void* AOwner,
                             albumist::TFontsKeeper fontsKeeper)
    : info(globalInfo),
      FprodsInfo(prodsInfo),
      Fcallback(std::move(callback)),
      fetchFonts(AOwner != nullptr),
      keepFonts(std::move(fontsKeeper)),
      worker("product data loader", albumist::DayLog(globalInfo.Folders().state), mainThread,
             [this](const JobLink& job) { Execute(job); }) {}

TGetProdsInfo::~TGetProdsInfo() = default;

bool TGetProdsInfo::Finished() const { return worker.Finished(); }

void TGetProdsInfo::Execute(const JobLink& job) {
  const std::stop_token& stop = job.Stop();
  std::string errorMsg;
  const bool success = FetchProductList(info, FprodsInfo, errorMsg);
  if (Fcallback) {
    // Without waiting: the font step may run while the handler does.
    job.PostResult([callback = Fcallback, success, errorMsg] { callback(success, errorMsg); });
  }
  // Stop is checked before and after the font fetch, so a loader that is being stopped either
  // skips the fonts or drops them unkept.
  if (fetchFonts && !stop.stop_requested()) {
    std::unique_ptr<TFontsClass> fonts;
    std::string ignored;  // the failure is already in the log
    if (FetchServerFonts(info, fonts, ignored) && !stop.stop_requested() && keepFonts) keepFonts(*fonts);
  }
}

}  // namespace albumist
