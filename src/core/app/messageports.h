#pragma once
// Message boxes reach the user through ports the GUI installs at start; tests install doubles.
#include <functional>
#include <string>

namespace albumist {

struct MessagePorts {
  // caption is already resolved (never empty).
  std::function<void(const std::string& message, const std::string& caption)> warning;
  std::function<bool(const std::string& message, const std::string& caption, int extraFlags)> askYesNo;
  std::function<void(const std::string& message, const std::string& caption)> info;
};

// Installs the ports and returns the previous ones (so a scope can restore them).
MessagePorts InstallMessagePorts(MessagePorts ports);

void SetApplicationTitle(const std::string& title);
std::string ApplicationTitle();

// Empty or "SYS" in any letter case stands for the application title.
std::string ResolveCaption(const std::string& caption);

inline constexpr const char* kDefaultApplicationTitle = "DIY软件";
inline constexpr const char* kInfoCaption = "提示";

}  // namespace albumist

void ShowWarning(const std::string& message, const std::string& caption = "");
// True only when the user chose Yes; false when no port is installed.
bool AskYesNo(const std::string& message, const std::string& caption = "", int extraFlags = 0);
void ShowInfo(const std::string& message);
