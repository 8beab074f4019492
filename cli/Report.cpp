#include "cli/Report.h"

#include <bit>
#include <initializer_list>
#include <string_view>

#include "cli/FileNames.h"

namespace mhe {

namespace {

std::size_t indexOf(const TickBit& tick) { return static_cast<std::size_t>(&tick - kTicks.data()); }

// "0x00040003": value in as many hexadecimal digits as its field has.
std::string hex(std::uint32_t value, int digits) {
  std::string text = "0x" + std::string(static_cast<std::size_t>(digits), '0');
  for (std::size_t i = text.size(); i-- > 2; value >>= 4) text[i] = "0123456789ABCDEF"[value & 0xF];
  return text;
}

// "bit 14", "bits 14, 16".
std::string bitNumbers(std::uint32_t bits) {
  std::string text = std::popcount(bits) == 1 ? "bit " : "bits ";
  for (bool first = true; bits != 0; bits &= bits - 1, first = false)
    text += (first ? "" : ", ") + std::to_string(std::countr_zero(bits));
  return text;
}

}  // namespace

void appendLine(std::string& text, std::string_view indent, std::initializer_list<std::string_view> parts) {
  text += indent;
  for (const std::string_view part : parts) text += part;
  text += '\n';
}

std::vector<std::string_view> tickedCaptions(const LevelSettings& view, const TickGroup& group) {
  std::vector<std::string_view> captions;
  captions.reserve(group.ticks.size());
  for (const TickBit& tick : group.ticks)
    if (view.ticks[indexOf(tick)]) captions.emplace_back(tick.caption);
  return captions;
}

std::string mapTextureText(const LevelSettings& view) { return mapTextureLabel(view.mapTexture); }

std::string objectBankText(const LevelSettings& view) {
  return kObjectBanks.at(static_cast<std::size_t>(view.objectBank)).label;
}

void appendSaveNotes(std::string& text, std::string_view indent, const LevelHeader& read, const LevelSettings& saved,
                     std::uint64_t size) {
  const LevelSettings shown = decodeHeader(read);
  const LevelHeader written = encodeHeader(saved);
  for (const TickGroup& group : kTickGroups)
    if (const std::uint32_t bits = unownedBits(read, group.field); bits != 0)
      appendLine(text, indent,
                 {group.bitsOf, " bits ", hex(bits, group.hexDigits), " belong to no check box; saving clears them"});
  // A building unticked by the edits is already told as a change.
  for (const TickBit& tick : kTicks)
    if (const std::uint32_t bits = bitsReadNotWritten(read, tick); bits != 0 && saved.ticks[indexOf(tick)])
      appendLine(text, indent,
                 {tick.caption, " is read from ", bitNumbers(bits), "; saving clears it and sets ",
                  bitNumbers(tick.writeBit)});
  // A list the edits picked from is already told as a change.
  if (!mapTextureEntry(read.mapTexture) && saved.mapTexture == shown.mapTexture)
    appendLine(text, indent,
               {"map texture ", std::to_string(read.mapTexture), " has no entry; it shows as \"", mapTextureText(shown),
                "\" and saving writes ", std::to_string(written.mapTexture)});
  if (!objectBankEntry(read.objectBank) && saved.objectBank == shown.objectBank)
    appendLine(text, indent,
               {"object bank code ", std::to_string(read.objectBank), " has no entry; it shows as \"",
                objectBankText(shown), "\" and saving writes code ", std::to_string(written.objectBank)});
  appendSizeNotes(text, indent, size);
}

void appendSizeNotes(std::string& text, std::string_view indent, std::uint64_t size) {
  if (size != kLevelHeaderSize)
    appendLine(text, indent,
               {"the size is ", std::to_string(size), " bytes, not ", std::to_string(kLevelHeaderSize),
                "; the window asks before opening it"});
  if (size < kFieldsEnd)
    appendLine(text, indent, {"saving makes the file ", std::to_string(kFieldsEnd), " bytes long"});
}

namespace {

// "on", or with the bits it is read from when they are not just the one a
// save writes: "on (bit 14)", "on (bits 13, 14)".
std::string tickState(std::uint32_t bits, const TickBit& tick) {
  if (bits == 0) return "off";
  return bits == tick.writeBit ? "on" : "on (" + bitNumbers(bits) + ")";
}

// A list's value: its entry's label, or the value and that it has none.
std::string mapTextureValue(std::uint8_t value) {
  return mapTextureEntry(value) ? mapTextureLabel(*mapTextureEntry(value)) : "value " + std::to_string(value) + " (no entry)";
}
std::string objectBankValue(std::uint8_t code) {
  return objectBankEntry(code) ? kObjectBanks.at(static_cast<std::size_t>(*objectBankEntry(code))).label
                               : "code " + std::to_string(code) + " (no entry)";
}

}  // namespace

std::vector<Change> changesBetween(const LevelHeader& before, const LevelHeader& after, std::uint64_t size) {
  std::vector<Change> changes;
  for (const TickGroup& group : kTickGroups) {
    const std::uint32_t was = fieldValue(before, group.field);
    const std::uint32_t is = fieldValue(after, group.field);
    std::uint32_t owned = 0;
    for (const TickBit& tick : group.ticks) {
      owned |= tick.readMask;
      if (((was ^ is) & tick.readMask) != 0)
        changes.push_back({tick.caption, tickState(was & tick.readMask, tick), tickState(is & tick.readMask, tick)});
    }
    if (((was ^ is) & ~owned) != 0)
      changes.push_back({std::string(group.bitsOf) + " bits of no check box", hex(was & ~owned, group.hexDigits),
                         hex(is & ~owned, group.hexDigits)});
  }
  if (before.mapTexture != after.mapTexture)
    changes.push_back({"map texture", mapTextureValue(before.mapTexture), mapTextureValue(after.mapTexture)});
  if (before.objectBank != after.objectBank)
    changes.push_back({"object bank", objectBankValue(before.objectBank), objectBankValue(after.objectBank)});
  if (size < kFieldsEnd)
    changes.push_back({"size", std::to_string(size) + " bytes", std::to_string(kFieldsEnd) + " bytes"});
  return changes;
}

// What the user is told of an outcome, from the one table the window uses
// too. A load that read the file, or that was declined, is no failure.
Failure readFailure(const ReadResult& result) {
  const OutcomeMessage told = outcomeMessage(result).value_or(OutcomeMessage{kCannotOpen, reasonText(result.error)});
  return {told.message.text, told.reason};
}

// The command line has no Reset button to name.
Failure writeFailure(const WriteResult& result) {
  const OutcomeMessage told = outcomeMessage(result, kChangedSinceReadReason);
  return {told.message.text, told.reason};
}

std::string failureLine(const std::string& path, const Failure& failure) {
  return errorLine(shownName(path) + ": " + failure.text + ": " + failure.reason);
}

std::string failureLine(const std::string& path, const ReadResult& result) {
  return failureLine(path, readFailure(result));
}

std::string failureLine(const std::string& path, const WriteResult& result) {
  return failureLine(path, writeFailure(result));
}

std::string errorLine(const std::string& text) { return "morvane-hdr: " + text + "\n"; }

}  // namespace mhe
