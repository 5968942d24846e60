#pragma once
// A text carried into a script as a string literal, for pages and script files the client
// writes or runs: quotes, backslashes, line breaks and other control characters stay text and
// never become script, and "<" is escaped so that "</script>" cannot end an inline script.
#include <string>
#include <string_view>

namespace albumist {

// The literal with its double quotes, which is also a JSON string; UTF-8 text passes through
// as it is.
std::string ScriptStringLiteral(std::string_view text);

}  // namespace albumist
