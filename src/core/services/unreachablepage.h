#pragma once
// The page a shop pane shows when the shop cannot be reached (no network, the shop down): what
// happened, what to check, a 重试 button that loads the shop's page again, and, for the
// catalogue's category pane, the categories of the stored catalogue, so the customer can still
// look through the products the client knows.
#include <string>

#include "model/catalogue.h"

namespace albumist {

inline constexpr const char* kUnreachableTitle = "无法连接商城";
inline constexpr const char* kRetryCaption = "重试";

// The whole HTML document. `retryUrl` is the address 重试 loads again. With `categories` the
// page lists its product types (pt_id, pt_typename) as links that call the page's external
// GoToUrl with the type id; without them, or with an empty catalogue, it lists none.
std::string UnreachablePageHtml(const std::string& retryUrl, const TProductsInfo* categories);

}  // namespace albumist
