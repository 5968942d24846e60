#pragma once
// How message boxes reach the user: the GUI fills the ports at start (gui/app/guiports.h),
// tests fill doubles. The program's context holds them; the boxes belong to the main thread.
#include <functional>
#include <string>

namespace albumist {

inline constexpr const char* kDefaultApplicationTitle = "DIY软件";
inline constexpr const char* kInfoCaption = "提示";

struct MessagePorts {
  // caption is already resolved (never empty). An empty port shows nothing.
  std::function<void(const std::string& message, const std::string& caption)> warning;
  std::function<bool(const std::string& message, const std::string& caption, int extraFlags)> askYesNo;
  std::function<void(const std::string& message, const std::string& caption)> info;
  // The application title: the caption of warnings and questions; branding may replace it.
  std::string title = kDefaultApplicationTitle;
};

// Empty or "SYS" in any letter case stands for the application title.
std::string ResolveCaption(const MessagePorts& ports, const std::string& caption);

void ShowWarning(const MessagePorts& ports, const std::string& message, const std::string& caption = "");
// True only when the user chose Yes; false when no port is filled.
bool AskYesNo(const MessagePorts& ports, const std::string& message, const std::string& caption = "",
              int extraFlags = 0);
void ShowInfo(const MessagePorts& ports, const std::string& message);

}  // namespace albumist
