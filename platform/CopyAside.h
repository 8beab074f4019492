// The steps of copying a file aside (Folder.h) that each system takes in its
// own way, in Folder_<system>.cpp, and the one they share, in CopyAside.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/Folder.h"

namespace mhe::aside {

// The folder a path lies in ("." for a bare name) and its last name.
struct PathParts {
  std::string folder;
  std::string name;
};
PathParts splitPath(const std::string& path);

// Calls put with the file's size bytes, read through read a piece at a time
// into one buffer of its own; the reason when a read or put fails.
FileError forEachPiece(std::uint64_t size, const ReadPiece& read,
                       const std::function<FileError(std::span<const std::byte>)>& put);

// A new file in folder with a short name of its own, holding the size bytes
// that read gives, with the permissions (attributes) and times of the file
// at path, flushed to disk; its path, or nothing left and the reason.
std::string writeCopy(const std::string& path, const std::string& folder, std::uint64_t size, const ReadPiece& read,
                      FileError& error);

// Gives copy the name to, on disk once this returns, either replacing any
// file there or, when replace is false, failing with AlreadyExists when
// there is one.
FileError placeCopy(const std::string& copy, const std::string& to, bool replace);

// Removes a copy that took no name.
void removeCopy(const std::string& copy);

}  // namespace mhe::aside
