#include "platform/CopyAside.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

namespace mhe {
namespace {

// A piece of the file at a time: memory stays bounded whatever its size.
constexpr std::uint64_t kPieceSize = 256 * 1024;

// Numbered backups cannot be raced for ever: another program that takes
// this many numbers in a row while this one tries ends the copy.
constexpr int kNumberTries = 1000;

// N of "name.~N~", or 0 for an entry that is no numbered backup of name.
std::uint64_t backupNumber(std::string_view entry, std::string_view name) {
  if (!entry.starts_with(name)) return 0;
  entry.remove_prefix(name.size());
  if (!entry.starts_with(".~") || !entry.ends_with('~') || entry.size() < 4) return 0;
  const std::string_view digits = entry.substr(2, entry.size() - 3);
  std::uint64_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return error == std::errc() && end == digits.data() + digits.size() ? number : 0;
}

}  // namespace

namespace aside {

FileError forEachPiece(std::uint64_t size, const ReadPiece& read,
                       const std::function<FileError(std::span<const std::byte>)>& put) {
  std::vector<std::byte> buffer(static_cast<std::size_t>(std::min(size, kPieceSize)));
  for (std::uint64_t offset = 0; offset < size;) {
    const std::span piece = std::span(buffer).first(static_cast<std::size_t>(std::min(size - offset, kPieceSize)));
    if (!read(offset, piece)) return FileError::InputOutput;
    if (const FileError error = put(piece); error != FileError::None) return error;
    offset += piece.size();
  }
  return FileError::None;
}

}  // namespace aside

CopiedAside copyFileAside(const std::string& path, std::uint64_t size, const ReadPiece& read, BackupNaming naming,
                          const std::string& suffix) {
  const aside::PathParts parts = aside::splitPath(path);
  std::uint64_t highest = 0;
  if (naming != BackupNaming::Simple) {
    FileError error = FileError::None;
    const std::optional<std::vector<FolderEntry>> entries = listFolder(parts.folder, error);
    if (!entries) return {{}, error};
    for (const FolderEntry& entry : *entries) highest = std::max(highest, backupNumber(entry.name, parts.name));
  }
  FileError error = FileError::None;
  const std::string copy = aside::writeCopy(path, parts.folder, size, read, error);
  if (error != FileError::None) return {{}, error};
  std::string to;
  if (naming == BackupNaming::Simple || (naming == BackupNaming::Existing && highest == 0)) {
    to = path + suffix;
    error = aside::placeCopy(copy, to, true);
  } else {
    for (int tries = 0; tries < kNumberTries; ++tries) {
      to = path + ".~" + std::to_string(highest + 1 + static_cast<std::uint64_t>(tries)) + "~";
      error = aside::placeCopy(copy, to, false);
      if (error != FileError::AlreadyExists) break;
    }
  }
  if (error != FileError::None) {
    aside::removeCopy(copy);
    return {{}, error};
  }
  return {to, FileError::None};
}

}  // namespace mhe
