#pragma once
// The movie's text picture commands: "GetTextImg" renders a text element for the designer,
// "GrenFont" a font sample under a name the movie gives.
#include <cstdint>
#include <string>

#include "foundation/globalinfo.h"
#include "foundation/log.h"

namespace albumist {

// Folder of the font samples "GrenFont" writes.
inline constexpr const char* kFontSamplesFolder = "FontSamples/";

// Renders `textFormat` as textId + ".png" in the text image folder and replies with folder and
// file joined by one more backslash. False (empty reply) for a description that cannot be read
// or a textId that is no bare file name; a picture that cannot be written still gets its reply.
bool GetTextImg(const TGlobalInfo& info, const DayLog& log, const std::string& textId, const std::string& textFormat,
                std::string& reply);
// Renders `args` as its ImageName in the font sample folder; replies with the text and `index`.
bool GrenFont(const TGlobalInfo& info, const DayLog& log, const std::string& args, int32_t index, std::string& reply);

}  // namespace albumist
