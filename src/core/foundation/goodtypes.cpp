/*
 * Keeps the fixed per-kind tables, indexed in TGoodType order, and the guarded per-client names
 * and enabled flags. Every lookup checks the index with InRange first, so a kind out of range
 * gives 0, an empty name, false or "?" and is never read from an array. GoodTypeTables readers
 * take a shared lock and writers a unique one, so reads can run together while a write excludes
 * them.
 */
#include "foundation/goodtypes.h"

#include <mutex>

namespace albumist {
namespace {

// Indexed by TGoodType, so the order must follow the enum: index 2 (tgAlbum) gives 17.
constexpr std::array<int, kGoodTypeCount> kDefaultIds = {1, 2, 17, 18, 4, 5, 9, 12, 15, 13, 16};
const std::array<const char*, kGoodTypeCount> kDefaultNames = {
    "相片冲印", "影楼册", "照片书", "2013台历", "台历", "2012年历", "海报", "杯子", "T恤", "明信片", "拼图"};
constexpr std::array<const char*, kGoodTypeCount> kSymbols = {
    "tgPhoto", "tgYinLouChe", "tgAlbum", "tg2012Calendar", "tgCalendar", "tgYearCalendar",
    "tgposter", "tgCup", "tgTShirt", "tgM", "tgPuzzle"};

bool InRange(TGoodType type) { return type >= 0 && type < kGoodTypeCount; }

}  // namespace

int GoodTypeId(TGoodType type) { return InRange(type) ? kDefaultIds[type] : 0; }

GoodTypeTables::GoodTypeTables() {
  for (int i = 0; i < kGoodTypeCount; ++i) {
    names[i] = kDefaultNames[i];
    enabled[i] = true;
  }
}

// Only the contents are copied: the new object has its own mutex, and the source is held shared,
// so other readers of it go on.
GoodTypeTables::GoodTypeTables(const GoodTypeTables& other) {
  std::shared_lock lock(other.mutex);
  names = other.names;
  enabled = other.enabled;
}

GoodTypeTables& GoodTypeTables::operator=(const GoodTypeTables& other) {
  if (this == &other) return *this;
  // scoped_lock takes both mutexes without deadlock, even when two threads assign a to b and b to
  // a at once; the self-check above is needed because one mutex cannot be locked twice.
  std::scoped_lock lock(mutex, other.mutex);
  names = other.names;
  enabled = other.enabled;
  return *this;
}

std::string GoodTypeTables::Name(TGoodType type) const {
  // An invalid kind returns before any lock is taken.
  if (!InRange(type)) return {};
  std::shared_lock lock(mutex);
  return names[type];
}

bool GoodTypeTables::IsEnabled(TGoodType type) const {
  if (!InRange(type)) return false;
  std::shared_lock lock(mutex);
  return enabled[type];
}

void GoodTypeTables::SetName(TGoodType type, const std::string& name) {
  if (!InRange(type)) return;
  std::unique_lock lock(mutex);
  names[type] = name;
}

void GoodTypeTables::SetEnabled(TGoodType type, bool value) {
  if (!InRange(type)) return;
  std::unique_lock lock(mutex);
  enabled[type] = value;
}

void GoodTypeTables::EnableEditionKinds() {
  // One unique lock covers both the clearing and the re-enabling, so no reader sees every kind
  // off.
  std::unique_lock lock(mutex);
  enabled.fill(false);
  for (TGoodType t : {tgAlbum, tg2012Calendar, tgYearCalendar, tgposter, tgCup, tgPuzzle}) enabled[t] = true;
}

const char* GoodTypeSymbol(TGoodType type) { return InRange(type) ? kSymbols[type] : "?"; }

const char* WorkStepSymbol(TWorkStep step) {
  static constexpr const char* kSteps[] = {"twsIndex", "twsSelectGood", "twsDesign", "twsPhoto",
                                           "twsAddToCard", "twsWaitForReceive", "twsOrderList"};
  // The bounds 0..twsOrderList match the seven entries of kSteps.
  return step >= 0 && step <= twsOrderList ? kSteps[step] : "?";
}

}  // namespace albumist
