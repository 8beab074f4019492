/*
 * Converts between the five stored header fields and the window's ticks and list selections.
 * decodeHeader ticks a box when its field has any bit of its readMask, and maps each list's byte
 * through entryOf, falling back to entryWithoutCode. encodeHeader starts from a zeroed header and
 * sets only each ticked box's writeBit and each list's entry code. kOwnedBits, built from kTicks
 * at compile time, lets unownedBits report the bits a save would drop.
 */
#include "levelheader/LevelHeader.h"

namespace mhe {

namespace {

// The bits of each field that some check box reads, by Field.
constexpr std::array<std::uint32_t, kFieldPlaces.size()> kOwnedBits = [] {
  std::array<std::uint32_t, kFieldPlaces.size()> owned{};
  // Multi-bit masks merge here too, so Buildings gains 0x6000 from Boat House and 0x18000 from
  // Ballon Hut.
  for (const TickBit& tick : kTicks) owned[static_cast<std::size_t>(tick.field)] |= tick.readMask;
  return owned;
}();

}  // namespace

std::optional<int> entryOf(const ListDescriptor& list, std::uint8_t code) {
  for (std::size_t entry = 0; entry < list.entries.size(); ++entry)
    if (list.entries[entry].code == code) return static_cast<int>(entry);
  return std::nullopt;
}

std::uint8_t storedCode(const LevelHeader& header, const ListDescriptor& list) {
  return static_cast<std::uint8_t>(fieldValue(header, list.field));
}

LevelSettings decodeHeader(const LevelHeader& header) {
  LevelSettings settings;
  for (std::size_t i = 0; i < kTickCount; ++i)
    settings.ticks[i] = (fieldValue(header, kTicks[i].field) & kTicks[i].readMask) != 0;
  for (const ListDescriptor& list : kListDescriptors)
    settings.selection(list.list) = entryOf(list, storedCode(header, list)).value_or(list.entryWithoutCode);
  return settings;
}

LevelHeader encodeHeader(const LevelSettings& settings) {
  LevelHeader header;
  for (std::size_t i = 0; i < kTickCount; ++i) {
    if (!settings.ticks[i]) continue;
    const Field field = kTicks[i].field;
    setFieldValue(header, field, fieldValue(header, field) | kTicks[i].writeBit);
  }
  for (const ListDescriptor& list : kListDescriptors) {
    const int selected = settings.selection(list.list);
    // A selection of -1 or past the end writes entry 0's code, so an object bank of -1 is saved as
    // code 0.
    const bool isEntry = selected >= 0 && static_cast<std::size_t>(selected) < list.entries.size();
    setFieldValue(header, list.field, list.entries[isEntry ? static_cast<std::size_t>(selected) : 0].code);
  }
  return header;
}

std::uint32_t unownedBits(const LevelHeader& header, Field field) {
  return fieldValue(header, field) & ~kOwnedBits[static_cast<std::size_t>(field)];
}

std::uint32_t bitsReadNotWritten(const LevelHeader& header, const TickBit& tick) {
  // A Boat House field of 0x4000 gives 0x4000 & 0x6000 & ~0x2000 = 0x4000.
  return fieldValue(header, tick.field) & tick.readMask & ~tick.writeBit;
}

}  // namespace mhe
