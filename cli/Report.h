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

// The captions of the ticked boxes of group, top to bottom.
std::vector<std::string_view> tickedCaptions(const LevelSettings& view, const TickGroup& group);

// The labels of the lists' selected entries.
std::string mapTextureText(const LevelSettings& view);
std::string objectBankText(const LevelSettings& view);

// Lines are appended to text, each after indent and ending in a line end:
// show writes thousands, so they go straight into each file's text.
void appendLine(std::string& text, std::string_view indent, std::initializer_list<std::string_view> parts);

// What a save of `saved` into the file that held `read` and was `size` bytes
// long changes beyond the ticks and picks themselves, one sentence a line:
// bits without a check box, a building read from its second bit, list
// values without an entry, a size other than 616.
void appendSaveNotes(std::string& text, std::string_view indent, const LevelHeader& read, const LevelSettings& saved,
                     std::uint64_t size);

// One line per tick or list that differs: "Volcano: off -> on",
// "map texture: 3 -> Z".
void appendViewChanges(std::string& text, std::string_view indent, const LevelSettings& before,
                       const LevelSettings& after);

// The line on stderr for a file that could not be read or written, in the
// window's words: "morvane-hdr: a.hdr: Cannot Open File: No such file."
std::string failureLine(const std::string& path, const ReadResult& result);
std::string failureLine(const std::string& path, const WriteResult& result);

// Any other line on stderr: "morvane-hdr: " and text.
std::string errorLine(const std::string& text);

}  // namespace mhe
