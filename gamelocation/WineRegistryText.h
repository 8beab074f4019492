// The text rules of Wine's registry files (see gamelocation/WineRegistry.h), as
// pure functions of a line's text: escaped names and strings, hex numbers,
// key paths, and telling from a key line's text whether it may name an asked
// key. The scan and the loader of a file both follow them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"

namespace mhe {

// Decodes an escaped name or string up to the first unescaped `end`, and
// moves `text` past that `end`. Nothing when `end` is missing. "\x" takes up
// to four hex digits, "\0".."\7" up to three octal digits, the letters of
// C's control escapes (and \e) stand for those, any other escaped character
// stands for itself. Bytes above 0x7f are UTF-8; a byte that starts no valid
// sequence adds nothing.
std::optional<std::u16string> parseEscaped(std::string_view& text, char end);

// Reads a hex number at text[i], a hex digit, as strtoul(..., 16) reads it:
// an optional "0x" before more digits, then every digit. A value above 0xff
// is kept as 0x100. Returns where the number ends. (strtoul itself was most
// of the time spent on a large registry file.)
std::size_t readHexNumber(std::string_view text, std::size_t i, unsigned& value);

// The names of a key path: runs of '\' separate them. Nothing when the path
// starts with '\'. An empty path (or one starting with a NUL) is the root.
std::optional<std::vector<std::u16string>> keyNames(std::u16string_view path);

// `names` starts with the names of `prefix`, compared without regard to the
// case of ASCII letters.
bool startsWithNames(const std::vector<std::u16string>& names, const std::vector<std::u16string>& prefix);

// Tells from a key line's text, before decoding, whether the key might be
// one of the asked keys (ASCII paths, '\' between names) or lie below one;
// most key lines of a large file need not be decoded. Text that differs from
// every asked path at a plain ASCII character cannot be; where an escape or
// a byte above 0x7f stands, only decoding can tell.
class KeyTextFilter {
 public:
  explicit KeyTextFilter(std::span<const std::string_view> keyPaths);

  // text: the key line after its '['. The start all asked paths share is
  // compared once. (Here, where the scan that calls it for every key line
  // of a large file can have it inline.)
  bool mightBeAsked(std::string_view text) const {
    const std::size_t shared = matching(text, 0, shared_);
    if (shared < shared_.size()) return undecided(text, shared);
    for (const std::optional<std::string>& asked : asked_) {
      if (!asked) return true;
      const std::size_t i = matching(text, shared, *asked);
      if (i == asked->size() || undecided(text, i)) return true;
    }
    return false;
  }

  // How much of a key line's text mightBeAsked looks at, at most.
  std::size_t longestText() const;

  // The start of the text every asked path shares, in lower case.
  const std::string& shared() const { return shared_; }

 private:
  // How far text, from `from`, matches `asked`, without regard to the case
  // of ASCII letters.
  static std::size_t matching(std::string_view text, std::size_t from, std::string_view asked) {
    std::size_t i = from;
    while (i < asked.size() && i < text.size() && lowerAscii(text[i]) == asked[i]) ++i;
    return i;
  }

  // Where text stops matching at `at`, an escape or a byte above 0x7f leaves
  // it to decoding to tell.
  static bool undecided(std::string_view text, std::size_t at) {
    return at < text.size() && (text[at] == '\\' || static_cast<unsigned char>(text[at]) >= 0x80);
  }

  std::vector<std::optional<std::string>> asked_;  // each path as it stands in a file, in lower case
  std::string shared_;                             // the start they all share
};

// Finds the key lines of a registry file that may start an asked key, in a
// block of its bytes, without reading it line by line: '[' and the start
// every asked path shares, as Wine writes them (names that need no escape
// stand plain, one escaped '\' between them; letters in any case), found
// with a quick search that skips most bytes unlooked-at. A match counts
// where only spaces stand before it on its line and the filter cannot rule
// its text out. A key line that spells that start otherwise (with escapes
// for plain letters) is not found.
class KeyLineFinder {
 public:
  explicit KeyLineFinder(const KeyTextFilter& filter);

  // Where in `block` the first such line starts: just after the line end
  // before it (0 when that lies before the block). lineStart: only spaces
  // stand between the last line end before the block and its start. Nothing
  // when the block holds none; a match may then start in its last
  // keptBytes() bytes and end in the next block. A match whose text the
  // block cuts short is taken.
  std::optional<std::size_t> find(std::string_view block, bool lineStart) const;

  std::size_t keptBytes() const { return pattern_.size() - 1; }

  // Only spaces stand between the last line end before block[at] and `at`;
  // lineStart tells whether that holds at the block's start.
  static bool startsLine(std::string_view block, std::size_t at, bool lineStart);

 private:
  // Where the pattern first stands in `block` at or after `from`, any case.
  std::size_t search(std::string_view block, std::size_t from) const;

  const KeyTextFilter& filter_;
  std::string pattern_;                // '[' and the shared start, in lower case
  std::array<std::size_t, 256> skip_;  // how far the search moves on, by the byte under the pattern's end
};

}  // namespace mhe
