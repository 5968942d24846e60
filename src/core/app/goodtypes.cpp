/*
 * Keeps one process-wide table of product kinds, with an id, a name and an enabled flag for each.
 * The table is indexed by the TGoodType value and filled from built-in arrays on first use. Reads
 * take a shared lock and writes an exclusive one. An out-of-range kind reads as 0, empty or false,
 * and writes to it are ignored.
 */
#include "app/goodtypes.h"

#include <mutex>
#include <shared_mutex>

namespace albumist {
namespace {

struct GoodTypeRow {
  int id;
  std::string name;
  bool enabled;
};

// All three arrays are indexed in the enum's order. For example, tgAlbum (index 2) defaults to id
// 17 and tg2012Calendar to 18, the ids GetMapTypeID maps 100..199 and 200..299 onto.
constexpr std::array<int, kGoodTypeCount> kDefaultIds = {1, 2, 17, 18, 4, 5, 9, 12, 15, 13, 16};
const std::array<const char*, kGoodTypeCount> kDefaultNames = {
    "相片冲印", "影楼册", "照片书", "2013台历", "台历", "2012年历", "海报", "杯子", "T恤", "明信片", "拼图"};
constexpr std::array<const char*, kGoodTypeCount> kSymbols = {
    "tgPhoto", "tgYinLouChe", "tgAlbum", "tg2012Calendar", "tgCalendar", "tgYearCalendar",
    "tgposter", "tgCup", "tgTShirt", "tgM", "tgPuzzle"};

struct Tables {
  std::shared_mutex mutex;
  std::array<GoodTypeRow, kGoodTypeCount> rows;
  Tables() { resetLocked(); }
  // Callers must hold the exclusive lock. The constructor is the one caller that runs without it,
  // inside the one-time static initialisation.
  void resetLocked() {
    for (int i = 0; i < kGoodTypeCount; ++i) rows[i] = {kDefaultIds[i], kDefaultNames[i], true};
  }
};

Tables& tables() {
  // Built on first call; C++ runs this initialisation once even when threads race to it.
  static Tables t;
  return t;
}

// Rejects values outside 0..10 that an int cast to TGoodType can carry, before they index the
// arrays.
bool inRange(TGoodType type) { return type >= 0 && type < kGoodTypeCount; }

}  // namespace

int GoodTypeId(TGoodType type) {
  if (!inRange(type)) return 0;
  std::shared_lock lock(tables().mutex);
  return tables().rows[type].id;
}

std::string GoodTypeName(TGoodType type) {
  if (!inRange(type)) return {};
  std::shared_lock lock(tables().mutex);
  // Returns a copy, so the text stays valid after the shared lock is released.
  return tables().rows[type].name;
}

bool GoodTypeIsEnabled(TGoodType type) {
  if (!inRange(type)) return false;
  std::shared_lock lock(tables().mutex);
  return tables().rows[type].enabled;
}

void SetGoodTypeId(TGoodType type, int id) {
  if (!inRange(type)) return;
  std::unique_lock lock(tables().mutex);
  tables().rows[type].id = id;
}

void SetGoodTypeName(TGoodType type, const std::string& name) {
  if (!inRange(type)) return;
  std::unique_lock lock(tables().mutex);
  tables().rows[type].name = name;
}

void SetGoodTypeEnabled(TGoodType type, bool enabled) {
  if (!inRange(type)) return;
  std::unique_lock lock(tables().mutex);
  tables().rows[type].enabled = enabled;
}

void ResetGoodTypeTables() {
  std::unique_lock lock(tables().mutex);
  tables().resetLocked();
}

// Both passes run under one exclusive lock, so a reader never sees the moment when every kind is
// off.
void EnableEditionGoodTypes() {
  std::unique_lock lock(tables().mutex);
  for (auto& row : tables().rows) row.enabled = false;
  for (TGoodType t : {tgAlbum, tg2012Calendar, tgYearCalendar, tgposter, tgCup, tgPuzzle}) tables().rows[t].enabled = true;
}

// kSymbols never changes, so no lock is taken.
const char* GoodTypeSymbol(TGoodType type) { return inRange(type) ? kSymbols[type] : "?"; }

const char* WorkStepSymbol(TWorkStep step) {
  static constexpr const char* kSteps[] = {"twsIndex", "twsSelectGood", "twsDesign", "twsPhoto",
                                           "twsAddToCard", "twsWaitForReceive", "twsOrderList"};
  // Valid steps are 0..6; anything else gives "?" instead of indexing past the array.
  return step >= 0 && step <= twsOrderList ? kSteps[step] : "?";
}

}  // namespace albumist
