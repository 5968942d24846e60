/*
 * Routes message boxes through whichever ports are filled, resolving the caption first; an empty
 * port shows nothing, and an empty question port counts as No.
 */
#include "foundation/messageports.h"

#include "foundation/textutils.h"

namespace albumist {

// Example: "" and "sys" both become ports.title, while "Error" is kept as it is.
std::string ResolveCaption(const MessagePorts& ports, const std::string& caption) {
  if (caption.empty() || EqualsIgnoreCaseAscii(caption, "SYS")) return ports.title;
  return caption;
}

void ShowWarning(const MessagePorts& ports, const std::string& message, const std::string& caption) {
  if (ports.warning) ports.warning(message, ResolveCaption(ports, caption));
}

bool AskYesNo(const MessagePorts& ports, const std::string& message, const std::string& caption, int extraFlags) {
  return ports.askYesNo ? ports.askYesNo(message, ResolveCaption(ports, caption), extraFlags) : false;
}

// Information boxes always take the fixed kInfoCaption, never the application title.
void ShowInfo(const MessagePorts& ports, const std::string& message) {
  if (ports.info) ports.info(message, kInfoCaption);
}

}  // namespace albumist
