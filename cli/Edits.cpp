/*
 * Turns edits into settings and headers: an edit left empty keeps what was loaded, overlay stacks
 * edits, and differingFrom keeps only the ones that change something. savedByWindow goes through
 * decodeHeader, applyEdits and encodeHeader, while savedOnlyNamed changes only the header fields
 * the edits name.
 */
#include "cli/Edits.h"

#include <algorithm>

namespace mhe {

LevelSettings applyEdits(LevelSettings settings, const Edits& edits) {
  for (std::size_t i = 0; i < kTickCount; ++i) settings.ticks[i] = edits.ticks[i].value_or(settings.ticks[i]);
  for (std::size_t i = 0; i < kListCount; ++i)
    settings.selections[i] = edits.selections[i].value_or(settings.selections[i]);
  return settings;
}

Edits editsShowing(const LevelSettings& settings) {
  Edits edits;
  for (std::size_t i = 0; i < kTickCount; ++i) edits.ticks[i] = settings.ticks[i];
  for (std::size_t i = 0; i < kListCount; ++i) edits.selections[i] = settings.selections[i];
  return edits;
}

Edits overlay(Edits base, const Edits& top) {
  for (std::size_t i = 0; i < kTickCount; ++i)
    if (top.ticks[i]) base.ticks[i] = top.ticks[i];
  for (std::size_t i = 0; i < kListCount; ++i)
    if (top.selections[i]) base.selections[i] = top.selections[i];
  return base;
}

Edits differingFrom(const Edits& edits, const LevelSettings& settings) {
  Edits differing;
  // An empty edit compares unequal yet copies as empty; a set one matching the setting is dropped,
  // so ticking a box already ticked gives no edit.
  for (std::size_t i = 0; i < kTickCount; ++i)
    if (edits.ticks[i] != settings.ticks[i]) differing.ticks[i] = edits.ticks[i];
  for (std::size_t i = 0; i < kListCount; ++i)
    if (edits.selections[i] != settings.selections[i]) differing.selections[i] = edits.selections[i];
  return differing;
}

bool isEmpty(const Edits& edits) {
  return std::ranges::none_of(edits.ticks, [](const std::optional<bool>& tick) { return tick.has_value(); }) &&
         std::ranges::none_of(edits.selections, [](const std::optional<int>& entry) { return entry.has_value(); });
}

LevelHeader savedByWindow(const LevelHeader& read, const Edits& edits) {
  return encodeHeader(applyEdits(decodeHeader(read), edits));
}

LevelHeader savedOnlyNamed(LevelHeader read, const Edits& edits) {
  for (std::size_t i = 0; i < kTickCount; ++i) {
    if (!edits.ticks[i]) continue;
    const TickBit& tick = kTicks[i];
    const std::uint32_t value = fieldValue(read, tick.field);
    // Ticking ORs in only writeBit; unticking clears every bit of readMask, so a box read from
    // several bits ends with none.
    setFieldValue(read, tick.field, *edits.ticks[i] ? value | tick.writeBit : value & ~tick.readMask);
  }
  for (const ListDescriptor& list : kListDescriptors)
    if (const std::optional<int> entry = edits.selections[static_cast<std::size_t>(list.list)])
      setFieldValue(read, list.field, list.entries[static_cast<std::size_t>(*entry)].code);
  return read;
}

}  // namespace mhe
