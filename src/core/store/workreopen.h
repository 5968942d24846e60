#pragma once
// Reopening a work kept on this computer from its row of the my-works list: a photo print goes
// to the photo-print designer as it is, any other work needs its "book.xml".
#include <memory>
#include <string>

#include "foundation/globalinfo.h"
#include "foundation/goodtypes.h"
#include "store/maindata.h"
#include "store/workinfo.h"

namespace albumist {

// Makes the work in edit mode (folder, name, product arguments, price and type from the row)
// and names the page it opens on: twsPhoto for a photo print (no document read), twsDesign
// otherwise, with "book.xml" read into its document and "productinfo.xml" into its product
// description when that file reads. False when the row's id is no work id or its "book.xml"
// is missing or no work document; `work` is then left alone.
bool ReopenLocalWork(const TGlobalInfo& info, const LocalGoodRow& row, std::unique_ptr<TWorkInfo>& work,
                     TWorkStep& step, std::string& errorMsg);

}  // namespace albumist
