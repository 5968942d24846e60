#pragma once
// Where a client with no configuration looks for its shop: the demo shop on this machine.
namespace albumist {
inline constexpr int kDemoShopPort = 8890;
inline constexpr const char* kDemoShopHost = "127.0.0.1:8890";
inline constexpr const char* kQQChatHost = "wpa.qq.com";
inline constexpr const char* kWangWangChatHost = "amos.alicdn.com";
}  // namespace albumist
