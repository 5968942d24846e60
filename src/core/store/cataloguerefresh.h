#pragma once
// Whether this run's catalogue refresh has reached the shop, and what the customer is told about
// it. Without the shop the client works on with the stored catalogue; the customer hears once why
// the catalogue is old (or missing), and the refresh runs again as soon as a shop page answers.
#include <optional>
#include <string>

namespace albumist {

inline constexpr const char* kCatalogueOldNotice = "无法连接商城，产品目录未能更新，正在使用本机保存的目录。";
inline constexpr const char* kCatalogueMissingNotice = "无法连接商城，暂时无法获取产品目录，请检查网络后点击“重试”。";

class CatalogueRefresh {
 public:
  // A refresh started.
  void Started() { running = true; }
  // A refresh ended. The notice for the customer when it changes: after the first failure the
  // text that says so (which depends on whether a stored catalogue with products serves), after a
  // success that follows a failure an empty text (the notice goes); otherwise nothing.
  std::optional<std::string> Ended(bool success, bool storedProducts);
  // A shop page answered: true when the last refresh failed and none runs, so it is worth
  // running again now.
  bool WorthRetrying() const { return failed && !running; }
  bool Running() const { return running; }

 private:
  bool running = false;
  bool failed = false;
  bool told = false;
};

}  // namespace albumist
