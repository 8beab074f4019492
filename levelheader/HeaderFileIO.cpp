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
  std::optional<HeaderFile> file = HeaderFile::openForLoad(path);
  if (!file) return {ReadOutcome::CannotOpen};
  if (file->size() != kLevelHeaderSize && !goOnWithSize(file->size())) return {ReadOutcome::Declined};
  const std::optional<LevelHeader> header = readFields(*file);
  if (!header) return {ReadOutcome::CannotRead};
  return {ReadOutcome::Read, *header};
}

WriteOutcome writeLevelHeader(const std::string& path, const LevelHeader& header) {
  std::optional<HeaderFile> file = HeaderFile::openForSave(path);
  if (!file) return WriteOutcome::CannotOpen;
  if (!writeFields(*file, header) || !file->syncAndClose()) return WriteOutcome::CannotWrite;
  return WriteOutcome::Written;
}

}  // namespace mhe
