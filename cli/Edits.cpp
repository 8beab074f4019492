#include "cli/Edits.h"

namespace mhe {

LevelSettings applyEdits(LevelSettings view, const Edits& edits) {
  for (std::size_t i = 0; i < kTickCount; ++i) view.ticks[i] = edits.ticks[i].value_or(view.ticks[i]);
  view.mapTexture = edits.mapTexture.value_or(view.mapTexture);
  view.objectBank = edits.objectBank.value_or(view.objectBank);
  return view;
}

Edits editsShowing(const LevelSettings& view) {
  Edits edits;
  for (std::size_t i = 0; i < kTickCount; ++i) edits.ticks[i] = view.ticks[i];
  edits.mapTexture = view.mapTexture;
  edits.objectBank = view.objectBank;
  return edits;
}

Edits overlay(Edits base, const Edits& top) {
  for (std::size_t i = 0; i < kTickCount; ++i)
    if (top.ticks[i]) base.ticks[i] = top.ticks[i];
  if (top.mapTexture) base.mapTexture = top.mapTexture;
  if (top.objectBank) base.objectBank = top.objectBank;
  return base;
}

Edits differingFrom(const Edits& edits, const LevelSettings& view) {
  Edits differing;
  for (std::size_t i = 0; i < kTickCount; ++i)
    if (edits.ticks[i] != view.ticks[i]) differing.ticks[i] = edits.ticks[i];
  if (edits.mapTexture != view.mapTexture) differing.mapTexture = edits.mapTexture;
  if (edits.objectBank != view.objectBank) differing.objectBank = edits.objectBank;
  return differing;
}

bool isEmpty(const Edits& edits) {
  for (const std::optional<bool>& tick : edits.ticks)
    if (tick) return false;
  return !edits.mapTexture && !edits.objectBank;
}

LevelHeader savedByWindow(const LevelHeader& read, const Edits& edits) {
  return encodeHeader(applyEdits(decodeHeader(read), edits));
}

LevelHeader savedOnlyNamed(LevelHeader read, const Edits& edits) {
  for (std::size_t i = 0; i < kTickCount; ++i) {
    if (!edits.ticks[i]) continue;
    const TickBit& tick = kTicks[i];
    const std::uint32_t value = fieldValue(read, tick.field);
    setFieldValue(read, tick.field, *edits.ticks[i] ? value | tick.writeBit : value & ~tick.readMask);
  }
  if (edits.mapTexture) read.mapTexture = static_cast<std::uint8_t>(*edits.mapTexture);
  if (edits.objectBank) read.objectBank = kObjectBanks.at(static_cast<std::size_t>(*edits.objectBank)).code;
  return read;
}

}  // namespace mhe
