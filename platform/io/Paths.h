#pragma once
// Paths: the fixed Windows folders mapped onto one local root, joining names to
// project folders, and the small file-system calls of the C run-time.

#include <optional>
#include <string>
#include <string_view>

// $HELVANE_HOME, else $HOME/helvane (no trailing separator).
std::string HelvaneHome();
// The folder of the running program's file, where what comes with it is kept
// ("." when it cannot be told).
std::string ProgramFolder();

// "c:\helvane\..." (any case, either slash) becomes HelvaneHome()/..., its TQ8
// folder spelled "TQ8" and the emulator "Emulator/tq-emu"; any other text only
// gets "/" for "\".
std::string MapWindowsPath(std::string_view text);

// folder + name with exactly one "/" between them; a folder's trailing separator
// is kept as given. "\" in either part (files made on Windows) counts as "/".
std::string JoinPath(std::string_view folder, std::string_view name);

// The path of name in folder: the exact name when it exists, else the first
// (in byte order) entry whose name matches ignoring ASCII case. Folders don't match.
std::optional<std::string> FindFileCaseInsensitive(const std::string& folder, const std::string& name);

// One level, like _mkdir; a folder that already exists counts as success.
bool CreateFolder(const std::string& path);
bool FileExists(const std::string& path); // exists and is not a folder
bool FolderExists(const std::string& path);
bool RemoveFile(const std::string& path);
// Fails when `to` exists, as on Windows; errno tells why.
bool RenameFile(const std::string& from, const std::string& to);
// Renames over `to` in one step: `to` is either the old file or the new one.
bool ReplaceFile(const std::string& from, const std::string& to);
