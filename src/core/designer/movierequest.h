#pragma once
// The texts a designer movie and its host exchange: the "invoke" request of a movie call, the
// host calls, and the reply forms. Payloads are inserted as they stand, without XML escaping:
// the movies read them that way (an image list travels as markup inside its string element).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace albumist {

struct MovieArgument {
  enum class Kind { Text, Integer, Invalid };
  Kind kind = Kind::Invalid;
  std::string text;
  int32_t number = 0;
};

struct MovieRequest {
  std::string name;
  std::vector<MovieArgument> arguments;
};

// Reads a movie call. False for anything that is no call: not XML, no "invoke" element or name,
// an argument element without content, a "number" that is no 32-bit integer. A missing
// "arguments" element means no arguments. An argument element whose content is markup stands
// for that markup as text; one of a kind other than "string" or "number" is Invalid.
bool DecodeMovieRequest(std::string_view requestText, MovieRequest& request);

// Host calls: no argument, one text, or an integer and a text (both travel as strings).
std::string HostCall(std::string_view name);
std::string HostCall(std::string_view name, std::string_view text);
std::string HostCall(std::string_view name, int32_t number, std::string_view text);

// Replies of text commands.
std::string TextReply(std::string_view payload);
// Folder and file joined by one more backslash, even after a folder that ends in one.
std::string FolderFileReply(std::string_view folder, std::string_view file);
std::string TextNumberReply(std::string_view text, int32_t number);

}  // namespace albumist
