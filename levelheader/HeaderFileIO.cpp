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

// The file's first bytes as they are now, up to 616: as many as it holds.
std::optional<std::vector<std::byte>> readHeadNow(HeaderFile& file) {
  std::vector<std::byte> bytes(kLevelHeaderSize);
  const std::optional<std::size_t> got = file.readAt(0, bytes);
  if (!got) return std::nullopt;
  bytes.resize(*got);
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

// Reads the header of the open file, whatever its size.
ReadResult readOpened(HeaderFile& file) {
  std::optional<std::vector<std::byte>> head = readHead(file);
  if (!head) return {.outcome = ReadOutcome::CannotRead, .error = file.lastError()};
  const LevelHeader header = fieldsOf(*head);
  return {.outcome = ReadOutcome::Read, .header = header, .file = {file.identity(), file.size(), std::move(*head)}};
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

// What a file was found to hold after a save failed part way.
enum class Found { Earlier, New, Neither };

// Compares the file's first bytes, and so its length up to 616, with the
// earlier and the new bytes; Neither when they cannot be read.
Found readBack(HeaderFile& file, const LoadedFile& earlier, const LoadedFile& written) {
  const std::optional<std::vector<std::byte>> head = readHeadNow(file);
  if (head && *head == earlier.bytes) return Found::Earlier;
  if (head && *head == written.bytes) return Found::New;
  return Found::Neither;
}

// After a failed write or flush: the bytes that were read go back in one
// call, a file that grew is cut to its old length, and that is flushed.
// Whether it worked is read back, not taken from these calls.
void restoreLoadedBytes(HeaderFile& file, const LoadedFile& loaded) {
  const std::size_t count = std::min(loaded.bytes.size(), FieldsBlock().size());
  if (file.writeAt(0, std::span(loaded.bytes).first(count)) && loaded.size < kFieldsEnd) file.truncate(loaded.size);
  file.flush();
}

// The outcome of a save that failed with error, from what the file was found
// to hold; new bytes count as written only when flushed.
WriteResult outcomeFound(Found found, bool newBytesFlushed, FileError error, const LoadedFile& loaded,
                         const LoadedFile& written) {
  if (found == Found::Earlier) return {WriteOutcome::CannotWrite, error};
  if (found == Found::New && newBytesFlushed) return {.outcome = WriteOutcome::Written, .file = written};
  return {WriteOutcome::PartlyWritten, error, loaded};
}

// After a close that failed, when the bytes had been flushed: the file is
// read again through a new handle, if the path still leads to it.
Found readBackAt(const std::string& path, const LoadedFile& earlier, const LoadedFile& written) {
  FileError error = FileError::None;
  std::optional<HeaderFile> file = HeaderFile::openForLoad(path, error);
  if (!file || file->identity() != earlier.identity) return Found::Neither;
  return readBack(*file, earlier, written);
}

// The save itself, on a file open for writing under an exclusive lock: the
// twelve bytes and the bytes between them in one write, then the flush and
// the close. What the user is told comes from what the file holds, read
// back, when any of them fails.
WriteResult writeOver(HeaderFile file, const std::string& path, const LevelHeader& header,
                      const LoadedFile& loaded) {
  const std::optional<bool> unchanged = unchangedSinceLoad(file, loaded);
  if (!unchanged) return {WriteOutcome::CannotWrite, file.lastError()};
  if (!*unchanged) return {WriteOutcome::Changed};
  const FieldsBlock block = blockToWrite(header, loaded);
  const LoadedFile written = afterWrite(block, loaded, file.size());
  if (!file.writeAt(0, block) || !file.flush()) {
    const FileError error = file.lastError();
    restoreLoadedBytes(file, loaded);
    const Found found = readBack(file, loaded, written);
    // The write back failed: the new bytes stand, and stay if they reach the disk.
    return outcomeFound(found, found == Found::New && file.flush(), error, loaded, written);
  }
  if (file.close()) return {.outcome = WriteOutcome::Written, .file = written};
  // The handle is gone; the flush put the new bytes on disk before.
  return outcomeFound(readBackAt(path, loaded, written), true, file.lastError(), loaded, written);
}

}  // namespace

HeldHeaderFile::HeldHeaderFile(const std::string& path, Access access, const SizeQuestion& goOnWithSize)
    : path_(path), access_(access), read_{ReadOutcome::CannotOpen} {
  FileError error = FileError::None;
  std::optional<HeaderFile> opened = access == Access::ReadWrite ? HeaderFile::openForSave(path, error)
                                     : access == Access::ReadOnly ? HeaderFile::openForLoad(path, error)
                                                                  : HeaderFile::openForSurvey(path, error);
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
  read_ = readOpened(*file_);
  if (read_.outcome != ReadOutcome::Read) file_.reset();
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
  return writeOver(std::move(file), path_, header, read_.file);
}

ReadResult readLevelHeader(const std::string& path, const SizeQuestion& goOnWithSize) {
  return HeldHeaderFile(path, HeldHeaderFile::Access::ReadOnly, goOnWithSize).read();
}

ReadResult surveyLevelHeader(const std::string& path, const std::optional<FileIdentity>& listed) {
  FileError error = FileError::None;
  std::optional<HeaderFile> file =
      listed ? HeaderFile::openListedForSurvey(path, *listed, error) : HeaderFile::openForSurvey(path, error);
  if (!file) return {.outcome = ReadOutcome::CannotOpen, .error = error};
  return readOpened(*file);
}

WriteResult writeLevelHeader(const std::string& path, const LevelHeader& header, const LoadedFile& loaded) {
  FileError error = FileError::None;
  std::optional<HeaderFile> file = HeaderFile::openForSave(path, error);
  if (!file) return {WriteOutcome::CannotOpen, error};
  return writeOver(std::move(*file), path, header, loaded);
}

}  // namespace mhe
