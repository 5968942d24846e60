#pragma once
// Product kinds and the main window's pages.
#include <array>
#include <string>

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

namespace albumist {

// The three process-wide product-kind tables. Written on the main thread at start (the
// configuration and "custom.xml"), read from anywhere; every access is guarded.
int GoodTypeId(TGoodType type);
std::string GoodTypeName(TGoodType type);
bool GoodTypeIsEnabled(TGoodType type);
void SetGoodTypeId(TGoodType type, int id);
void SetGoodTypeName(TGoodType type, const std::string& name);
void SetGoodTypeEnabled(TGoodType type, bool enabled);
// Back to the built-in ids and names with every kind enabled.
void ResetGoodTypeTables();
// The constructor's rule: everything off, then the six kinds of this edition on.
void EnableEditionGoodTypes();

// "tgPhoto", "tgAlbum", ...
const char* GoodTypeSymbol(TGoodType type);
const char* WorkStepSymbol(TWorkStep step);

}  // namespace albumist
