// What morvane-hdr says about a header: what the window shows of it, what
// saving it changes, and why a file failed.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/Messages.h"
#include "levelheader/HeaderFileIO.h"
#include "levelheader/LevelHeader.h"

namespace mhe {

// Calls each(caption) with the caption of each ticked box of group, top to
// bottom.
template <typename Each>
void forEachTickedCaption(const LevelSettings& settings, const TickGroup& group, Each each) {
  for (const TickBit& tick : group.ticks)
    if (settings.ticks[static_cast<std::size_t>(&tick - kTicks.data())]) each(std::string_view(tick.caption));
}

// The label of the list's selected entry.
std::string_view selectedLabel(const LevelSettings& settings, const ListDescriptor& list);

// Lines are appended to text, each after indent and ending in a line end:
// show writes thousands, so they go straight into each file's text.
void appendLine(std::string& text, std::string_view indent, std::initializer_list<std::string_view> parts);

// What a save in the window changes in the file that held `read` and was
// `size` bytes long, its ticks and picks as the window shows them (`shown`,
// decoded from read), one sentence a line: bits without a check box, a
// building read from its second bit, list values without an entry, a size
// other than 616.
void appendSaveNotes(std::string& text, std::string_view indent, const LevelHeader& read, const LevelSettings& shown,
                     std::uint64_t size);

// The notes of appendSaveNotes on the file's size alone: a size other than
// 616, and a file too short to hold the fields, which a save lengthens.
void appendSizeNotes(std::string& text, std::string_view indent, std::uint64_t size);

// One thing whose bytes a save changes, as the user knows it: "Volcano",
// "off", "on"; "Boat House", "on (bit 14)", "on (bits 13, 14)"; "spell bits
// of no check box", "0x00040000", "0x00000000"; "map texture", "3", "Z".
struct Change {
  std::string name;
  std::string before;
  std::string after;
};

// Every change between two headers, derived from their bits and bytes alone:
// each tick whose bits differ, each field's bits that no tick owns, each
// list value; and the file's length when a save lengthens it from size.
std::vector<Change> changesBetween(const LevelHeader& before, const LevelHeader& after, std::uint64_t size);

// Why a file, or an argument naming files, failed: a message in the window's
// words and the reason beneath it.
struct Failure {
  std::string text;    // "Cannot Open File"
  std::string reason;  // "No such file."
};
Failure readFailure(const ReadResult& result);
Failure writeFailure(const WriteResult& result);

// The line on stderr for a file that could not be read or written, its name
// printed as shownName prints it:
// "morvane-hdr: a.hdr: Cannot Open File: No such file."
std::string failureLine(const std::string& path, const Failure& failure);
std::string failureLine(const std::string& path, const ReadResult& result);
std::string failureLine(const std::string& path, const WriteResult& result);

// Any other line on stderr: "morvane-hdr: " and text.
std::string errorLine(const std::string& text);

}  // namespace mhe
