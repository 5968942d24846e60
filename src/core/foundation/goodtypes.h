#pragma once
// Product kinds and the main window's pages.
#include <array>
#include <shared_mutex>
#include <string>

namespace albumist {

enum TGoodType {
  tgPhoto,
  tgYinLouChe,
  tgAlbum,
  tg2012Calendar,
  tgCalendar,
  tgYearCalendar,
  tgposter,
  tgCup,
  tgTShirt,
  tgM,
  tgPuzzle,
};
inline constexpr int kGoodTypeCount = 11;

enum TWorkStep {
  twsIndex = 0,
  twsSelectGood = 1,
  twsDesign = 2,
  twsPhoto = 3,
  twsAddToCard = 4,
  twsWaitForReceive = 5,
  twsOrderList = 6,
};

enum TSoftWareVersion { tsvNomal, tsvPos, tsvSingle };

// The shop's type id of each kind (GoodTypeIds); fixed.
int GoodTypeId(TGoodType type);

// The display names (GoodTypeNames) and enabled flags (GoodTypeEnabled) of the product kinds
// of one running client: built-in names with every kind enabled until the context applies the
// edition rule and "custom.xml" adjusts them. Written on the main thread at start, read from
// anywhere; every access is guarded.
class GoodTypeTables {
 public:
  GoodTypeTables();
  GoodTypeTables(const GoodTypeTables& other);
  GoodTypeTables& operator=(const GoodTypeTables& other);

  std::string Name(TGoodType type) const;
  bool IsEnabled(TGoodType type) const;
  void SetName(TGoodType type, const std::string& name);
  void SetEnabled(TGoodType type, bool enabled);
  // The edition's rule: everything off, then the six kinds of this edition on.
  void EnableEditionKinds();

 private:
  mutable std::shared_mutex mutex;
  std::array<std::string, kGoodTypeCount> names;
  std::array<bool, kGoodTypeCount> enabled;
};

// "tgPhoto", "tgAlbum", ...
const char* GoodTypeSymbol(TGoodType type);
const char* WorkStepSymbol(TWorkStep step);

}  // namespace albumist
