#pragma once
// New works that were never saved when the client stopped (a crash, a kill): they have no row in
// my works, only their folder with the page's journal. Beside the journal the design session keeps
// what the row would hold ("newwork.xml", and the work's "productinfo.xml"), so that the next start
// can offer the work back and restore it as a work of my works, or remove what is left of it.
#include <string>
#include <vector>

#include "foundation/globalinfo.h"
#include "store/maindata.h"
#include "store/workinfo.h"

namespace albumist {

inline constexpr const char* kNewWorkFileName = "newwork.xml";
// "%s": the work's name.
inline constexpr const char* kUnsavedNewWorkQuestion = "发现未保存的新作品「%s」，是否恢复？";
inline constexpr const char* kRestoreFailedPrefix = "恢复作品失败，原因：";

// What a never-saved work's row needs that its journal lacks: "newwork.xml" (name, product
// arguments, price, type) and "productinfo.xml", each replaced whole.
bool KeepNewWorkCard(const TWorkInfo& work, std::string& errorMsg);

struct UnsavedNewWork {
  WorkId workId;
  std::string folder;  // with trailing "/"
  std::string saveName;
};

// The work folders with a journal that converts into a work, a new-work card and no row in my
// works, oldest journal first; `openWorkId` (the work being designed now, if any) is never one. Nothing when the rows
// cannot be read: a saved work must never be taken for an unsaved one.
std::vector<UnsavedNewWork> FindUnsavedNewWorks(const TGlobalInfo& info, TMainData& mainData,
                                                const std::string& openWorkId);

// The journal's work as a work of my works, written as a save writes it: the photos into
// "Default/", "book.xml", then the row (a kill in between never lists half a work), then the
// journal and card go. False with the reason; the folder then stays as it was for the next start.
bool RestoreUnsavedNewWork(const TGlobalInfo& info, TMainData& mainData, const UnsavedNewWork& unsaved,
                           std::string& errorMsg);

// Removes the folder of a work that has no row (the journal, the card, its photos).
bool DiscardUnsavedNewWork(const TGlobalInfo& info, TMainData& mainData, const UnsavedNewWork& unsaved,
                           std::string& errorMsg);

}  // namespace albumist
