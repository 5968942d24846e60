#pragma once
// What a test does at the demo shop beside the client: sets fault rules through the shop's
// admin endpoint, and looks at a customer's cart (its "/api/cart" data) to
// see that a work reached it once and how far its upload got.
#include <cstdint>
#include <string>
#include <vector>

namespace albumist::test {

// A fault rule of the kind "fail", "drop", "delay" or "soap-fault" on a path (or an operation);
// `value` is the status of "fail" or the milliseconds of "delay".
void AddShopFault(const std::string& host, const std::string& kind, const std::string& target, const std::string& value,
                  int count);

struct ShopCartItem {
  int64_t id = 0;
  std::string kind;   // "book" or "prints"
  std::string state;  // "cart" or "uploaded"
};

// The cart of the ticket's owner at the shop on `host` ("127.0.0.1:PORT"), in the shop's order.
std::vector<ShopCartItem> ShopCart(const std::string& host, const std::string& ticket);

}  // namespace albumist::test
