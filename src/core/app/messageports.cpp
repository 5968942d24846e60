/*
 * Routes message boxes to ports the GUI installs. The ports and the application title share one
 * mutex. Each entry point copies the ports and calls them outside the lock, after turning an empty
 * or "SYS" caption into the title. A missing port turns the call into nothing, or into false for
 * AskYesNo.
 */
#include "app/messageports.h"

#include <mutex>

#include "app/textutils.h"

namespace albumist {
namespace {

struct PortState {
  std::mutex mutex;
  MessagePorts ports;
  std::string title = kDefaultApplicationTitle;
};

PortState& state() {
  static PortState s;
  return s;
}

MessagePorts currentPorts() {
  std::lock_guard lock(state().mutex);
  // A copy, so a port that shows a modal box runs without holding the mutex.
  return state().ports;
}

}  // namespace

MessagePorts InstallMessagePorts(MessagePorts ports) {
  std::lock_guard lock(state().mutex);
  // After the swap, ports holds the previous set, which is returned so a scope can reinstall it.
  std::swap(state().ports, ports);
  return ports;
}

void SetApplicationTitle(const std::string& title) {
  std::lock_guard lock(state().mutex);
  state().title = title;
}

std::string ApplicationTitle() {
  std::lock_guard lock(state().mutex);
  return state().title;
}

std::string ResolveCaption(const std::string& caption) {
  // For example, "" or "sys" gives the current title, while " " is kept as it is.
  if (caption.empty() || EqualsIgnoreCaseAscii(caption, "SYS")) return ApplicationTitle();
  return caption;
}

}  // namespace albumist

void ShowWarning(const std::string& message, const std::string& caption) {
  auto ports = albumist::currentPorts();
  if (ports.warning) ports.warning(message, albumist::ResolveCaption(caption));
}

bool AskYesNo(const std::string& message, const std::string& caption, int extraFlags) {
  auto ports = albumist::currentPorts();
  return ports.askYesNo ? ports.askYesNo(message, albumist::ResolveCaption(caption), extraFlags) : false;
}

void ShowInfo(const std::string& message) {
  auto ports = albumist::currentPorts();
  // Info always uses kInfoCaption and never the application title.
  if (ports.info) ports.info(message, albumist::kInfoCaption);
}
