#include "levelheader/HeaderFileIO.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "platform/HeaderFile.h"

namespace mhe {
namespace {

// A field travels in the low-order bytes of a 32-bit little-endian buffer.
using FieldBytes = std::array<std::byte, 4>;

std::uint32_t fromLittleEndian(const FieldBytes& bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | std::to_integer<std::uint32_t>(bytes[i]);
  return value;
}

FieldBytes toLittleEndian(std::uint32_t value) {
  FieldBytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::byte>(value >> (8 * i) & 0xFF);
  return bytes;
}

// Reads the five fields; nothing when any read fails.
std::optional<LevelHeader> readFields(HeaderFile& file) {
  LevelHeader header;
  for (const FieldPlace& place : kFieldPlaces) {
    FieldBytes bytes{};
    if (!file.readAt(place.offset, std::span(bytes).first(place.width))) return std::nullopt;
    setFieldValue(header, place.field, fromLittleEndian(bytes));
  }
  return header;
}

bool writeFields(HeaderFile& file, const LevelHeader& header) {
  for (const FieldPlace& place : kFieldPlaces) {
    const FieldBytes bytes = toLittleEndian(fieldValue(header, place.field));
    if (!file.writeAt(place.offset, std::span(bytes).first(place.width))) return false;
  }
  return true;
}

}  // namespace

ReadResult readLevelHeader(const std::string& path, const SizeQuestion& goOnWithSize) {
  FileError error = FileError::None;
  std::optional<HeaderFile> file = HeaderFile::openForLoad(path, error);
  if (!file) return {.outcome = ReadOutcome::CannotOpen, .error = error};
  if (file->size() != kLevelHeaderSize && !goOnWithSize(file->size())) return {.outcome = ReadOutcome::Declined};
  const std::optional<LevelHeader> header = readFields(*file);
  if (!header) return {.outcome = ReadOutcome::CannotRead, .error = file->lastError()};
  return {.outcome = ReadOutcome::Read, .header = *header, .file = {file->identity(), file->size()}};
}

WriteResult writeLevelHeader(const std::string& path, const LevelHeader& header, const LoadedFile& loaded) {
  FileError error = FileError::None;
  std::optional<HeaderFile> file = HeaderFile::openForSave(path, error);
  if (!file) return {WriteOutcome::CannotOpen, error};
  // Checked on the handle that will be written, under its lock: a file that
  // another program only appended to is still ours.
  if (file->identity() != loaded.identity || file->size() < loaded.size) return {WriteOutcome::Changed};
  if (!writeFields(*file, header) || !file->syncAndClose()) return {WriteOutcome::CannotWrite, file->lastError()};
  return {WriteOutcome::Written};
}

}  // namespace mhe
