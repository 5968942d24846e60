#pragma once
// The product data loader: at every start of the design client it fetches the catalogue and
// then the server font list in the background, while the window works with the stored catalogue.
#include <functional>
#include <memory>
#include <string>

#include "app/backgroundworker.h"
#include "app/globalinfo.h"
#include "model/catalogue.h"

using TGetProdsCallBack = std::function<void(bool ActionSuccess, const std::string& ErrorMsg)>;

// Starts at once. Fetches the catalogue into `FprodsInfo` (owned by the caller, which reads it
// only once the handler has run), hands the outcome to the main thread's handler (when set),
// then, when an owner is given, fetches the fonts and replaces "Allfonts.xml" in the font folder
// on success. Destroying the loader stops it: a transfer in progress is aborted, and a result not
// yet handled is dropped.
class TGetProdsInfo {
 public:
  TGetProdsInfo(const TGlobalInfo& info, TProductsInfo& FprodsInfo, TGetProdsCallBack Fcallback, const void* AOwner);
  ~TGetProdsInfo();
  TGetProdsInfo(const TGetProdsInfo&) = delete;
  TGetProdsInfo& operator=(const TGetProdsInfo&) = delete;

  // True once the run has ended (the handler may still be queued on the main thread).
  bool Finished() const;

 private:
  void Execute(const std::stop_token& stop);

  const TGlobalInfo info_;  // a snapshot: the worker reads only addresses and settings
  TProductsInfo& FprodsInfo;
  TGetProdsCallBack Fcallback;
  const bool fetchFonts_;
  albumist::BackgroundWorker worker;  // last: runs on the fields above
};

namespace albumist {

inline constexpr const char* kProductsInfoFileName = "ProdutsInfo.xml";
inline constexpr const char* kAllFontsFileName = "Allfonts.xml";

// The stored catalogue of the previous run; empty when the file is missing or unreadable.
std::unique_ptr<TProductsInfo> ReadStoredProductsInfo(const TGlobalInfo& info);

// The main window's completion handler: logs a failure; otherwise tells the user when the
// number of products changed and stores the new catalogue for the next start.
void OnProductsLoaded(const TGlobalInfo& info, const TProductsInfo& currentProdsInfo,
                      const TProductsInfo& newProdsInfo, bool ActionSuccess, const std::string& ErrorMsg);

}  // namespace albumist
