#pragma once
// What the edit boxes of the dialogs let through as the user types: the client's key filter
// (no quote or brackets), an optional set of allowed characters, and a typing limit that leaves
// longer values put in by the program whole.
#include <functional>

class QLineEdit;

namespace albumist::gui {

// Typed characters pass FilterKey; when `allowed` is given, a character it refuses is dropped
// with a beep. Keys without text (arrows, delete, backspace) always pass.
void InstallKeyFilter(QLineEdit* edit, std::function<bool(char32_t)> allowed = {});

// Typing or pasting cannot make the text longer than `maxChars` characters; a longer text set by
// the program stays as it is and may still be shortened.
void LimitTyping(QLineEdit* edit, int maxChars);

}  // namespace albumist::gui
