#include "store/workreopen.h"

#include "model/xmlpersistent.h"
#include "store/workfiles.h"

namespace albumist {

bool ReopenLocalWork(const TGlobalInfo& info, const LocalGoodRow& row, std::unique_ptr<TWorkInfo>& work,
                     TWorkStep& step, std::string& errorMsg) {
  // The id names a folder: one that would lead elsewhere is not followed.
  const auto workId = WorkId::Parse(row.WorkId);
  if (!workId) {
    errorMsg = "not a work id: " + row.WorkId;
    return false;
  }
  auto made = std::make_unique<TWorkInfo>(info, *workId);
  // A save killed mid-write left its temporary files; they were never part of the work.
  RemoveLeftTemporaries(made->userWorkRoot);
  made->workmode = twEdit;
  made->saveBookName = row.saveName;
  made->ProdArgs = row.ProdArgs;
  made->price = row.Price;
  if (row.GoodType == 1) {
    // Only a photo print carries its kind; a design's kind is its document's.
    made->GoodType = row.GoodType;
    step = twsPhoto;
  } else {
    auto book = std::make_unique<TBook>();
    if (!ReadBookXml(made->userWorkRoot, *book, errorMsg)) return false;
    made->book = std::move(book);
    // A missing description leaves the one the work was made with.
    std::string ignored;
    TMXMLPersistent::LoadObjFromXMLFile(made->productinfo, made->userWorkRoot + kProductInfoFileName, ignored);
    step = twsDesign;
  }
  work = std::move(made);
  return true;
}

}  // namespace albumist
