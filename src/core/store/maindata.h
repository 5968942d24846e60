#pragma once
// The client's data module: the local database "Data/TynDiy.db" with its tables LocalGoods
// (works kept on this computer) and Card (works sent to the cart), and the product dataset.
// The design client and the upload manager use the same file at once, so every write is one
// short transaction that waits for the other process instead of failing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/globalinfo.h"
#include "foundation/log.h"
#include "foundation/messageports.h"
#include "imaging/imageheader.h"
#include "model/catalogue.h"
#include "model/workmodel.h"
#include "store/productdataset.h"
#include "store/workinfo.h"

namespace SQLite {
class Database;
}

namespace albumist {

inline constexpr const char* kDatabaseFile = "Data/TynDiy.db";
inline constexpr const char* kOpenDataErrorPrefix = "打开本地数据出错，原因：";
inline constexpr const char* kCoverTextFileName = "Base64Image.txt";
inline constexpr const char* kPhotoProductName = "相片";

struct MainDataOptions {
  // How long a statement waits while the other process writes.
  int busyTimeoutMs = 5000;
  ImageLimits limits;
};

struct LocalGoodRow {
  std::string WorkId;
  int32_t productId = 0;
  std::string saveName;
  int32_t GoodType = 0;
  std::string productName;
  std::string lastEditTime;  // local time, "YYYY-MM-DD HH:MM:SS"
  std::string ProdArgs;
  double Price = 0;
  std::string pic;  // bitmap bytes; empty when none
};

struct CardRow {
  std::string WorkId;
  std::string ServerWorkId;
  std::string RARID;
  std::string saveName;
  int32_t GoodType = 0;
  int32_t State = 0;
  std::string lastEditTime;
  int32_t uploadflag = 0;
};

// `uploadflag` of an entry saved to the cart whose upload the client has not handed over yet.
inline constexpr int32_t kUploadFlagNotQueued = -2;

// The Card views of the client and the upload manager.
enum class CardSelection {
  All,
  Cart,         // uploadflag > -2 (AdoCard)
  NotUploaded,  // State <> 1 (notUPloadQ, the manager's order refresh)
  TaskList,     // State <> 1 and uploadflag > -2 (the manager's task list)
  CanUpload,    // uploadflag = -1 (newly queued entries)
  AutoUpload,   // uploadflag > -2 and uploadflag < 10 and State <> 1 (automatic upload at start)
};

// The my-works listing: ordered by lastEditTime, optionally filtered.
struct WorksQuery {
  enum class Filter { None, Listed /* GoodType > -1 */, OfType /* GoodType = goodType */ };
  bool ascending = false;
  Filter filter = Filter::None;
  int goodType = 0;
};

class TMainData {
 public:
  TMainData(const TGlobalInfo& info, const DayLog& log, const MessagePorts& ports, MainDataOptions options = {});
  ~TMainData();
  TMainData(const TMainData&) = delete;
  TMainData& operator=(const TMainData&) = delete;

  static std::string DatabasePath(const TGlobalInfo& info);

  // Start-up: opens the database and checks the client's three views, telling the user about
  // the first failure; then, in every case, an empty product dataset.
  void DataModuleCreate();
  // Connects; a missing file is created with its tables, an existing one is used as it is.
  bool OpenDataAccess(std::string& errorMsg);
  bool IsOpen() const { return db != nullptr; }

  // Insert or update by work id. A cover that is not Base64 of a PNG picture is logged and the
  // row is written without picture.
  bool SaveLocalGood(const TWorkInfo& work, const TBook& book, const std::string& Base64Image, std::string& errorMsg);
  bool SavePhotoGood(const TWorkInfo& work, const std::string& CoverImgFullPath, std::string& errorMsg);
  // Insert or update by cart key; State back to 0 and uploadflag to -2.
  bool SaveLocalCard(const std::string& ServerWorkId, const std::string& RARID, const TWorkInfo& work,
                     const TBook& book, std::string& errorMsg);
  bool SavePrintingLocalCard(const std::string& ServerWorkId, const std::string& RARID, const TWorkInfo& work,
                             std::string& errorMsg);
  bool DeleteWork(const std::string& workId, std::string& errorMsg);

  // The upload markers; failures are ignored (logged).
  void ServerWorkUploadFlagAdd(const std::string& ServerWorkId);
  void SetServerWorkUploadFlag(const std::string& ServerWorkId, int uploadflag);
  // The same by cart key: the one key every cart row has (a print order's `ServerWorkId` is the
  // printing service's order key, not its cart key).
  void SetCardUploadFlag(const std::string& RARID, int uploadflag);
  void SetUploadState(const std::string& RARID, int State);
  // The upload manager's take-over: uploadflag 0 for the server work id.
  bool TakeOverUploadTask(const std::string& ServerWorkId, std::string& errorMsg);

  bool ListWorks(const WorksQuery& query, std::vector<LocalGoodRow>& rows, std::string& errorMsg);
  // False with a message when the work has no row.
  bool FindWork(const std::string& workId, LocalGoodRow& row, std::string& errorMsg);
  // Rows in the order they were first written.
  bool ListCards(CardSelection selection, std::vector<CardRow>& rows, std::string& errorMsg);
  bool FindCard(const std::string& RARID, CardRow& row, std::string& errorMsg);

  // Fills the product dataset from the catalogue unless it is current or being filled, then
  // shows the products of the type.
  void ApppendGoodsInfo(std::shared_ptr<const TProductsInfo> catalogue, int typeId, const FillProgress& progress = {});
  enum class FillOutcome {
    Filled,    // the dataset holds the catalogue (it did already, or does now)
    Busy,      // a fill was under way: nothing was done
    Replaced,  // the catalogue was replaced during the fill: show the new one (filled at its use)
  };
  // The catalogue page's fill: `prepare` first (the product pictures, whose download runs the
  // event loop, where another category may be picked or the catalogue replaced), then the rows,
  // all guarded as one fill.
  FillOutcome FillForCategory(std::shared_ptr<const TProductsInfo> catalogue, int typeId,
                              const std::function<void()>& prepare, const FillProgress& progress);
  // The catalogue in memory was replaced: the dataset is filled again at its next use, and a
  // fill under way ends Replaced.
  void CatalogueReplaced();
  // True while the dataset holds the catalogue in memory (`HasAppendGoodsInfo`).
  bool DatasetCurrent() const { return HasAppendGoodsInfo; }
  // True while a fill runs.
  bool Filling() const { return IsAppending || preparing; }
  void FilterGoods(const GoodsFilter& filter) { cdsProdsInfo.FilterGoods(filter); }

  ProductDataset cdsProdsInfo;

 private:
  bool HasAppendGoodsInfo = false;  // the dataset holds the current catalogue
  bool IsAppending = false;         // the rows are being read
  bool preparing = false;           // a fill's preparation runs
  bool replacedWhileFilling = false;

  bool WriteLocalGood(const LocalGoodRow& row, bool withPic, std::string& errorMsg);
  bool WriteCard(const CardRow& row, std::string& errorMsg);
  bool ExecuteUpdate(const char* sql, const std::vector<std::string>& texts, std::optional<int> number,
                     std::string& errorMsg);
  std::string CoverBitmap(const TWorkInfo& work, const std::string& base64Image, bool& made);

  const TGlobalInfo& info;
  DayLog log;
  MessagePorts ports;
  MainDataOptions options;
  std::unique_ptr<SQLite::Database> db;
};

}  // namespace albumist
