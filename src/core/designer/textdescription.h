#pragma once
// The text description a designer movie sends with "GetTextImg" and "GrenFont": an XML text
// with root "PText" and one child per value.
#include <string>
#include <string_view>

#include "model/workmodel.h"

namespace albumist {

// Fills `text` (Text, FontFamily, FontSize, FontBold, FontAlign, FontColor, DirectionVertical)
// and `imageName` from the description. False when it is not XML, FontSize is no 32-bit integer,
// or FontBold, FontColor or DirectionVertical is missing or unreadable.
bool ReadTextDescription(std::string_view xml, PText& text, std::string& imageName, std::string& errorMsg);

}  // namespace albumist
