#pragma once
// The client operations over the template and printing services. Each creates its own client
// from the configured address, makes one call, converts the answer and hands back a success flag
// with a user-facing error text; the underlying message goes to the day log. Nothing escapes.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/globalinfo.h"
#include "model/catalogue.h"
#include "model/printingorder.h"
#include "model/workmodel.h"

namespace albumist {

// `book` is always replaced by a new book, which stays empty when the call fails.
bool FetchTemplate(const TGlobalInfo& info, int32_t templateId, std::unique_ptr<TBook>& book, std::string& errorMsg);
// `serverWorkId` is the decimal text of the service's answer whenever one arrived.
bool AddWorkToCart(const TGlobalInfo& info, const TBook& work, const std::string& previewImage,
                   const std::string& userTicket, std::string& serverWorkId, std::string& errorMsg);
// On success `fonts` holds the new list.
bool FetchServerFonts(const TGlobalInfo& info, std::unique_ptr<TFontsClass>& fonts, std::string& errorMsg);
// errorMsg always starts with "WorkComplete:".
bool ReportUploadComplete(const TGlobalInfo& info, int32_t serverWorkId, const std::string& userTicket,
                          std::string& errorMsg);
// Fills the given catalogue with the page setting applied.
bool FetchProductList(const TGlobalInfo& info, TProductsInfo& products, std::string& errorMsg);
// `answer` is the service's answer as it came (the order's key on success).
bool SubmitPrintingOrder(const TGlobalInfo& info, const TPrintingOrder& order, const std::string& userTicket,
                         std::string& answer, std::string& errorMsg);

}  // namespace albumist
