#pragma once
// The product data loader: at every start of the design client it fetches the catalogue and
// then the server font list in the background, while the window works with the stored catalogue.
#include <functional>
#include <memory>
#include <string>

#include "foundation/backgroundworker.h"
#include "foundation/globalinfo.h"
#include "model/catalogue.h"
#include "model/workmodel.h"

namespace albumist {

using TGetProdsCallBack = std::function<void(bool ActionSuccess, const std::string& errorMsg)>;
// Receives the server font list on the worker thread (the store keeps it, store/cataloguefiles.h).
using TFontsKeeper = std::function<void(const TFontsClass& fonts)>;

// Starts at once. Fetches the catalogue into `FprodsInfo` (owned by the caller, which reads it
// only once the handler has run), hands the outcome to the main thread's handler (when set),
// then, when an owner is given, fetches the fonts and hands them to `keepFonts` (when set) on
// success. Destroying the loader stops it: a transfer in progress is aborted, and a result not
// yet handled is dropped.
class TGetProdsInfo {
 public:
  TGetProdsInfo(const TGlobalInfo& globalInfo, const albumist::MainThreadPort& mainThread, TProductsInfo& FprodsInfo,
                TGetProdsCallBack Fcallback, const void* AOwner, albumist::TFontsKeeper fontsKeeper = nullptr);
  ~TGetProdsInfo();
  TGetProdsInfo(const TGetProdsInfo&) = delete;
  TGetProdsInfo& operator=(const TGetProdsInfo&) = delete;

  // True once the run has ended (the handler may still be queued on the main thread).
  bool Finished() const;

 private:
  void Execute(const JobLink& job);

  const TGlobalInfo info;  // a snapshot: the worker reads only addresses and settings
  TProductsInfo& FprodsInfo;
  TGetProdsCallBack Fcallback;
  const bool fetchFonts;
  const albumist::TFontsKeeper keepFonts;
  albumist::BackgroundWorker worker;  // last: runs on the fields above
};

}  // namespace albumist
