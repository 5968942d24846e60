#pragma once
// File and folder routines. Paths are UTF-8; both separators are accepted on input.
#include <cstdint>
#include <string>
#include <vector>

namespace albumist {

// Removes the folder's files (and, with `recursive`, its subfolders first), then the folder
// itself, which fails silently while it still holds anything. Links are removed, never followed.
void DeleteFolder(const std::string& folder, bool recursive);
// Appends folder + "/" + name of each file directly in `folder` whose name contains `text`,
// ignoring letter case. Subfolders are skipped.
void FindFilesContaining(const std::string& folder, const std::string& text, std::vector<std::string>& list);
// Size in bytes as a 32-bit signed number; -1 when the file is not found.
int32_t GetFileSizeOf(const std::string& fileName);
// Writes `text` as UTF-8 without byte-order mark; nothing when the file-name part is empty.
void SaveTextUtf8(const std::string& text, const std::string& fileName);

inline constexpr const char* kUtf8Bom = "\xEF\xBB\xBF";

// Turns every "\" into "/".
std::string NormalizeSeparators(std::string path);
// What follows the last separator ("/" or "\\"): the file name, empty for a folder path.
std::string FileNameOf(const std::string& path);
// The path with exactly one trailing "/".
std::string WithTrailingSlash(std::string path);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Creates the folder with all parents; true when it exists afterwards.
bool EnsureFolder(const std::string& folder);

bool ReadFileBytes(const std::string& path, std::string& bytes);
// Reads a text file as UTF-8, dropping a UTF-8 byte-order mark and converting UTF-16 files.
bool ReadTextFile(const std::string& path, std::string& text);
// Writes bytes to a temporary file beside `path` and renames it over `path`, so a crash
// never leaves half a file. The folder is created when missing.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& errorMsg);
// Copies a file; false on any failure. Never overwrites when `overwrite` is false.
bool CopyFileTo(const std::string& from, const std::string& to, bool overwrite);

}  // namespace albumist
