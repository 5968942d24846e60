/*
 * Test helpers that talk to the demo shop over HTTP. One adds fault rules through its admin
 * endpoint. The other reads a customer's cart JSON and extracts each item's id, kind and state by
 * plain string search rather than a JSON parser.
 */
#include "support/shopside.h"

#include <gtest/gtest.h>

#include "foundation/numbertext.h"
#include "services/httpclient.h"

namespace albumist::test {
namespace {

// The text of `"key":"..."` after `from`; the shop's values here carry no quotes.
std::string FieldAfter(const std::string& json, size_t from, const std::string& key) {
  // A missing key gives an empty string.
  const std::string marker = "\"" + key + "\":\"";
  const size_t at = json.find(marker, from);
  if (at == std::string::npos) return {};
  const size_t start = at + marker.size();
  return json.substr(start, json.find('"', start) - start);
}

}  // namespace

void AddShopFault(const std::string& host, const std::string& kind, const std::string& target, const std::string& value,
                  int count) {
  // For example, kind "delay", target "/api/cart", value "500" and count 1 give
  // ...?kind=delay&target=/api/cart&count=1&ms=500.
  std::string url = "http://" + host + "/admin/faults?kind=" + kind + "&target=" + target + "&count=" + std::to_string(count);
  // An empty value adds no parameter. Any kind other than "delay" sends the value as a status.
  if (!value.empty()) url += (kind == "delay" ? "&ms=" : "&status=") + value;
  const HttpResponse r = HttpPost(url, "", "text/plain");
  // This is a fatal assertion, so a refused rule also returns from this function in the calling
  // test.
  ASSERT_EQ(r.status, 200) << r.errorMsg << r.body;
}

std::vector<ShopCartItem> ShopCart(const std::string& host, const std::string& ticket) {
  HttpOptions options;
  // The shop identifies the customer by the tyticket cookie.
  options.headers.push_back("Cookie: tyticket=" + ticket);
  const HttpResponse answer = HttpGet("http://" + host + "/api/cart", options);
  EXPECT_EQ(answer.status, 200) << answer.errorMsg << answer.body;
  // A cart that is not for a logged-in customer fails the check but is still parsed.
  EXPECT_NE(answer.body.find("\"loggedIn\":true"), std::string::npos) << answer.body;
  std::vector<ShopCartItem> items;
  const std::string marker = "{\"id\":";
  // Each occurrence of {"id": starts one item, and the search resumes just after it.
  for (size_t at = answer.body.find(marker); at != std::string::npos; at = answer.body.find(marker, at + 1)) {
    const size_t start = at + marker.size();
    ShopCartItem item;
    // The id runs up to the next comma or closing brace. For
    // {"id":12,"kind":"book","state":"cart"} this gives 12, "book" and "cart". A non-number gives
    // -1.
    item.id = ParseInt64(answer.body.substr(start, answer.body.find_first_of(",}", start) - start)).value_or(-1);
    item.kind = FieldAfter(answer.body, start, "kind");
    item.state = FieldAfter(answer.body, start, "state");
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace albumist::test
