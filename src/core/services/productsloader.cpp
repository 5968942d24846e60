#include "services/productsloader.h"

#include <exception>

#include "app/log.h"
#include "app/mainthread.h"
#include "services/tmpoperations.h"

TGetProdsInfo::TGetProdsInfo(const TGlobalInfo& info, const albumist::MainThreadPort& mainThread,
                             TProductsInfo& prodsInfo, TGetProdsCallBack callback, const void* AOwner,
                             TFontsKeeper keepFonts)
    : info_(info),
      mainThread_(mainThread),
      FprodsInfo(prodsInfo),
      Fcallback(std::move(callback)),
      fetchFonts_(AOwner != nullptr),
      keepFonts_(std::move(keepFonts)),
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
      postToMainThread(mainThread_, [callback = Fcallback, success, errorMsg] { callback(success, errorMsg); });
    }
    if (fetchFonts_) {
      std::unique_ptr<TFontsClass> fonts;
      std::string ignored;  // the failure is already in the log
      if (FetchServerFonts(info_, fonts, ignored) && keepFonts_) keepFonts_(*fonts);
    }
  } catch (const std::exception& e) {
    WriteLog(albumist::DayLog(info_.ProgramFolder()), e.what());
  } catch (...) {
    WriteLog(albumist::DayLog(info_.ProgramFolder()), "product data loader: unknown error");
  }
  finished_.store(true);
}
