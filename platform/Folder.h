// Walking folders of level header files: what a folder holds, and copying a
// file aside before it is changed. Paths are UTF-8 on Windows and the file
// system's bytes on Linux.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace mhe {

// One entry of a folder. A link is followed to learn whether it leads to a
// folder; isLink tells that it is one (a symbolic link, or on Windows also a
// junction), so that a walk need not follow it into a loop.
struct FolderEntry {
  std::string name;
  bool isFolder = false;
  bool isLink = false;
};

// The entries of folder in the order the system gives them, without "." and
// "..". Nothing, with the system's reason in error, when it cannot be listed.
std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder, std::error_code& error);

// The path of name in folder: "Levels/a.hdr" ("Levels\a.hdr" on Windows),
// with no second separator after one that folder already ends in.
std::string pathInFolder(const std::string& folder, std::string_view name);

// Writes bytes, every byte of the file at from as read through the caller's
// own handle (a file held open without sharing cannot be opened again on
// Windows), into a new file beside to, flushes it to disk and renames it onto
// to, replacing any file there (a link there is replaced, not followed). On
// Linux the copy gets from's permissions. On failure to is left as it was
// and the new file is removed; the system's reason is returned.
std::error_code copyFileAside(const std::string& from, std::span<const std::byte> bytes, const std::string& to);

}  // namespace mhe
