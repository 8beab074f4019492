#include "levelheader/HeaderFileIO.h"

#include <algorithm>
#include <array>
#include <span>

namespace mhe {
namespace {

// Bytes 0 to 99: the five fields and the bytes between them, written in one
// call.
using FieldsBlock = std::array<std::byte, kFieldsEnd>;

// The first bytes of the file a save compares: the whole header, no more.
std::size_t headLength(std::uint64_t fileSize) {
  return static_cast<std::size_t>(std::min(fileSize, kLevelHeaderSize));
}

// Reads the first headLength(size) bytes of the file.
std::optional<std::vector<std::byte>> readHead(HeaderFile& file) {
  std::vector<std::byte> bytes(headLength(file.size()));
  if (!file.readAt(0, bytes)) return std::nullopt;
  return bytes;
}

// A field's little-endian value; bytes beyond the end of bytes count as 0.
std::uint32_t valueAt(std::span<const std::byte> bytes, const FieldPlace& place) {
  std::uint32_t value = 0;
  for (std::uint32_t i = place.width; i-- > 0;) {
    const std::size_t at = place.offset + i;
    value = value << 8 | (at < bytes.size() ? std::to_integer<std::uint32_t>(bytes[at]) : 0);
  }
  return value;
}

LevelHeader fieldsOf(std::span<const std::byte> bytes) {
  LevelHeader header;
  for (const FieldPlace& place : kFieldPlaces) setFieldValue(header, place.field, valueAt(bytes, place));
  return header;
}

// Bytes 0 to 99 after the save: the fields of header, and between them the
// bytes that were read (zeros beyond the end of a short file, as reading it
// gave).
FieldsBlock blockToWrite(const LevelHeader& header, const LoadedFile& loaded) {
  FieldsBlock block{};
  std::copy_n(loaded.bytes.begin(), std::min(loaded.bytes.size(), block.size()), block.begin());
  for (const FieldPlace& place : kFieldPlaces) {
    const std::uint32_t value = fieldValue(header, place.field);
    for (std::uint32_t i = 0; i < place.width; ++i) block[place.offset + i] = std::byte(value >> (8 * i) & 0xFF);
  }
  return block;
}

// What the file holds after block was written over what was loaded, the
// file now being sizeNow bytes long (more than loaded when another program
// appended to it).
LoadedFile afterWrite(const FieldsBlock& block, const LoadedFile& loaded, std::uint64_t sizeNow) {
  LoadedFile written = loaded;
  written.size = std::max(sizeNow, kFieldsEnd);
  written.bytes.resize(headLength(written.size));
  std::copy(block.begin(), block.end(), written.bytes.begin());
  return written;
}

// Whether the open file is still what was loaded: the same file, no shorter,
// and its first bytes those that were read. Nothing when they cannot be read.
std::optional<bool> unchangedSinceLoad(HeaderFile& file, const LoadedFile& loaded) {
  if (file.identity() != loaded.identity || file.size() < loaded.size) return false;
  const std::optional<std::vector<std::byte>> head = readHead(file);
  if (!head) return std::nullopt;
  return *head == loaded.bytes;
}

// Best effort after a failed write or flush: the bytes that were read go back
// and a file that grew is cut to its old length. The write's own error is
// what the user is told, so failures here are not reported.
void restoreLoadedBytes(HeaderFile& file, const LoadedFile& loaded) {
  const std::size_t count = std::min(loaded.bytes.size(), FieldsBlock().size());
  file.writeAt(0, std::span(loaded.bytes).first(count));
  if (loaded.size < kFieldsEnd) file.truncate(loaded.size);
  file.flush();
}

// The save itself, on a file open for writing under an exclusive lock.
WriteResult writeOver(HeaderFile& file, const LevelHeader& header, const LoadedFile& loaded) {
  const std::optional<bool> unchanged = unchangedSinceLoad(file, loaded);
  if (!unchanged) return {WriteOutcome::CannotWrite, file.lastError()};
  if (!*unchanged) return {WriteOutcome::Changed};
  const FieldsBlock block = blockToWrite(header, loaded);
  if (!file.writeAt(0, block) || !file.flush()) {
    const FileError error = file.lastError();
    restoreLoadedBytes(file, loaded);
    return {WriteOutcome::CannotWrite, error};
  }
  if (!file.close()) return {WriteOutcome::CannotWrite, file.lastError()};
  return {.outcome = WriteOutcome::Written, .file = afterWrite(block, loaded, file.size())};
}

}  // namespace

HeldHeaderFile::HeldHeaderFile(const std::string& path, Access access, const SizeQuestion& goOnWithSize)
    : path_(path), access_(access), read_{ReadOutcome::CannotOpen} {
  FileError error = FileError::None;
  std::optional<HeaderFile> opened =
      access == Access::ReadWrite ? HeaderFile::openForSave(path, error) : HeaderFile::openForLoad(path, error);
  if (!opened) {
    read_ = {.outcome = ReadOutcome::CannotOpen, .error = error};
    return;
  }
  file_.emplace(std::move(*opened));
  if (file_->size() != kLevelHeaderSize && !goOnWithSize(file_->size())) {
    read_ = {.outcome = ReadOutcome::Declined};
    file_.reset();
    return;
  }
  std::optional<std::vector<std::byte>> head = readHead(*file_);
  if (!head) {
    read_ = {.outcome = ReadOutcome::CannotRead, .error = file_->lastError()};
    file_.reset();
    return;
  }
  const LevelHeader header = fieldsOf(*head);
  read_ = {
      .outcome = ReadOutcome::Read, .header = header, .file = {file_->identity(), file_->size(), std::move(*head)}};
}

bool HeldHeaderFile::readAt(std::uint64_t offset, std::span<std::byte> piece) {
  return file_ && file_->readAt(offset, piece);
}

WriteResult HeldHeaderFile::write(const LevelHeader& header) {
  if (access_ != Access::ReadWrite || read_.outcome != ReadOutcome::Read || !file_) {
    return {WriteOutcome::CannotWrite, FileError::Other};
  }
  // The file goes with this call, whatever its outcome.
  HeaderFile file = std::move(*file_);
  file_.reset();
  // Written into, the file read would hold the edits where nobody finds them.
  if (!file.isAt(path_)) return {WriteOutcome::Changed};
  return writeOver(file, header, read_.file);
}

ReadResult readLevelHeader(const std::string& path, const SizeQuestion& goOnWithSize) {
  return HeldHeaderFile(path, HeldHeaderFile::Access::ReadOnly, goOnWithSize).read();
}

WriteResult writeLevelHeader(const std::string& path, const LevelHeader& header, const LoadedFile& loaded) {
  FileError error = FileError::None;
  std::optional<HeaderFile> file = HeaderFile::openForSave(path, error);
  if (!file) return {WriteOutcome::CannotOpen, error};
  return writeOver(*file, header, loaded);
}

}  // namespace mhe
