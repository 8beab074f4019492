#include "cli/Report.h"

#include <bit>
#include <initializer_list>
#include <string_view>

#include "cli/FileNames.h"

namespace mhe {

namespace {

// "0x00040003": value in as many hexadecimal digits as its field has.
std::string hex(std::uint32_t value, int digits) {
  std::string text(2 + static_cast<std::size_t>(digits), '0');
  text[1] = 'x';
  for (std::size_t i = text.size(); i-- > 2; value >>= 4) text[i] = "0123456789ABCDEF"[value & 0xF];
  return text;
}

// "map texture 40" but "object bank code 7"; "saving writes 1" but "saving
// writes code 0".
std::string codeWordAfterName(const ListDescriptor& list) {
  return list.codeIsNumber ? "" : std::string(" ").append(list.codeWord);
}
std::string codeWordBeforeCode(const ListDescriptor& list) {
  return list.codeIsNumber ? "" : std::string(list.codeWord) + " ";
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

std::string_view selectedLabel(const LevelSettings& settings, const ListDescriptor& list) {
  return list.entries[static_cast<std::size_t>(settings.selection(list.list))].label;
}

void appendSaveNotes(std::string& text, std::string_view indent, const LevelHeader& read, const LevelSettings& shown,
                     std::uint64_t size) {
  for (const TickGroup& group : kTickGroups)
    if (const std::uint32_t bits = unownedBits(read, group.field); bits != 0)
      appendLine(text, indent,
                 {group.bitsOf, " bits ", hex(bits, group.hexDigits), " belong to no check box; saving clears them"});
  // A building read from its second bit is shown ticked.
  for (const TickBit& tick : kTicks)
    if (const std::uint32_t bits = bitsReadNotWritten(read, tick); bits != 0)
      appendLine(text, indent,
                 {tick.caption, " is read from ", bitNumbers(bits), "; saving clears it and sets ",
                  bitNumbers(tick.writeBit)});
  std::optional<LevelHeader> written;  // made for the first list value without an entry
  for (const ListDescriptor& list : kListDescriptors) {
    const std::uint8_t code = storedCode(read, list);
    if (entryOf(list, code)) continue;
    if (!written) written = encodeHeader(shown);
    appendLine(text, indent,
               {list.name, codeWordAfterName(list), " ", std::to_string(code), " has no entry; it shows as \"",
                selectedLabel(shown, list), "\" and saving writes ", codeWordBeforeCode(list),
                std::to_string(storedCode(*written, list))});
  }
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

// A list's code: its entry's label, or the code and that it has none:
// "value 40 (no entry)", "code 7 (no entry)".
std::string listValue(const ListDescriptor& list, std::uint8_t code) {
  if (const std::optional<int> entry = entryOf(list, code))
    return std::string(list.entries[static_cast<std::size_t>(*entry)].label);
  return std::string(list.codeWord).append(" ").append(std::to_string(code)).append(" (no entry)");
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
  for (const ListDescriptor& list : kListDescriptors)
    if (const std::uint8_t was = storedCode(before, list), is = storedCode(after, list); was != is)
      changes.push_back({list.name, listValue(list, was), listValue(list, is)});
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
