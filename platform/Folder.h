// Walking folders of level header files: what a folder holds, and copying a
// file aside before it is changed. Paths are UTF-8 on Windows and the file
// system's bytes on Linux.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileError.h"
#include "platform/HeaderFile.h"

namespace mhe {

// One entry of a folder. A link is followed to learn whether it leads to a
// folder; isLink tells that it is one (a symbolic link, or on Windows also a
// junction), so that a walk need not follow it into a loop.
struct FolderEntry {
  std::string name;
  bool isFolder = false;
  bool isLink = false;
  // On Linux, when the listing says the entry is a regular file (not a link
  // to one): its identity as the listing gives it, for
  // HeaderFile::openListedForSurvey.
  std::optional<FileIdentity> regularFile = std::nullopt;
};

// The entries of folder in the order the system gives them, without "." and
// "..". Nothing, with the system's reason in error, when it cannot be listed.
std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder, FileError& error);

// The path of name in folder: "Levels/a.hdr" ("Levels\a.hdr" on Windows),
// with no second separator after one that folder already ends in.
std::string pathInFolder(const std::string& folder, std::string_view name);

// How a backup is named, as GNU cp's version control names it: Simple, the
// file's name and a suffix, replacing the backup of an earlier run;
// Numbered, the file's name and ".~N~", N one more than the highest of its
// numbered backups, never replacing one; Existing, numbered when the file has
// numbered backups already, else simple.
enum class BackupNaming { Simple, Numbered, Existing };

// Fills piece with the file's bytes from offset; false when the read fails.
using ReadPiece = std::function<bool(std::uint64_t offset, std::span<std::byte> piece)>;

// The backup made, or why none was.
struct CopiedAside {
  std::string path;
  FileError error = FileError::None;
};

// Copies the file at path, size bytes read through read (the caller's own
// handle: a file held open without sharing cannot be opened again on
// Windows), a piece at a time, to its backup beside it, named by naming and
// suffix. The copy is written to a new file with a short name of its own in
// the same folder (so a backup's name may be as long as the system allows),
// gets the file's permissions (on Windows its hidden and system attributes)
// and its access and modification times, is flushed to disk and only then
// takes the backup's name; a link there is replaced, not followed. On
// failure no backup and no new file is left, and the system's reason is
// returned.
CopiedAside copyFileAside(const std::string& path, std::uint64_t size, const ReadPiece& read, BackupNaming naming,
                          const std::string& suffix);

}  // namespace mhe
