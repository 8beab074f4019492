// The text rules of Wine's registry files on their own: escaped strings and
// where they end, hex numbers, key paths, and the filter that passes over key
// lines before decoding them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "gamelocation/WineRegistryText.h"

using namespace mhe;
using namespace std::string_view_literals;

namespace {

// UTF-16 units shown as ASCII, others as \x{...}.
std::string shown(std::u16string_view units) {
  std::string text;
  for (const char16_t unit : units) {
    if (unit >= 0x20 && unit < 0x7f) {
      text += static_cast<char>(unit);
    } else {
      char code[16];
      std::snprintf(code, sizeof code, "\\x{%x}", static_cast<unsigned>(unit));
      text += code;
    }
  }
  return text;
}

TEST(WineRegistryText, DecodesEscapedTextUpToItsEnd) {
  struct Case {
    std::string_view text;
    const char* expected;  // the decoded text, or "nothing"
    std::string_view rest;
  };
  const Case cases[] = {
      {"plain\" 1", "plain", " 1"},
      {"no end", "nothing", ""},
      {"escape at the end\\", "nothing", ""},
      {"an escaped \\\"end\\\"\"=x", "an escaped \"end\"", "=x"},
      {"\\\\ \\q \\8\"", "\\ q 8", ""},
      {"\\a\\b\\e\\f\\n\\r\\t\\v\"", "\\x{7}\\x{8}\\x{1b}\\x{c}\\x{a}\\x{d}\\x{9}\\x{b}", ""},
      {"\\x41 \\x00e9 \\x12345 \\xg\"", "A \\x{e9} \\x{1234}5 xg", ""},
      {"\\101 \\7 \\1234\"", "A \\x{7} S4", ""},
      {"caf\xc3\xa9 \xf0\x9f\x8e\xae\"", "caf\\x{e9} \\x{d83c}\\x{dfae}", ""},
      {"stray \xff\xc0\x80 overlong \xe0\x80\x80 cut \xe2\x82\"", "stray  overlong  cut ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string_view text = c.text;
    const std::optional<std::u16string> decoded = parseEscaped(text, '"');
    EXPECT_EQ(decoded ? shown(*decoded) : "nothing", c.expected);
    if (!decoded) continue;
    EXPECT_EQ(text, c.rest);
  }
}

TEST(WineRegistryText, ReadsHexNumbersAsStrtoul) {
  struct Case {
    std::string_view text;
    unsigned value;
    std::size_t end;
  };
  const Case cases[] = {
      {"ff,00", 0xff, 2}, {"0x1f,", 0x1f, 4},          {"0xg", 0, 1}, {"7", 7, 1}, {"100", 0x100, 3},
      {"0a0b", 0x100, 4}, {"ffffffffffff", 0x100, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    unsigned value = 1;
    EXPECT_EQ(readHexNumber(c.text, 0, value), c.end);
    EXPECT_EQ(value, c.value);
  }
}

TEST(WineRegistryText, SplitsKeyPathsIntoNames) {
  const auto names = [](std::u16string_view path) -> std::string {
    const std::optional<std::vector<std::u16string>> split = keyNames(path);
    if (!split) return "nothing";
    std::string joined;
    for (const std::u16string& name : *split) joined.append("[").append(shown(name)).append("]");
    return joined;
  };
  EXPECT_EQ(names(u"Software\\Skarvel\\Morvane"), "[Software][Skarvel][Morvane]");
  EXPECT_EQ(names(u"a\\\\\\b\\"), "[a][b]");
  EXPECT_EQ(names(u""), "");
  EXPECT_EQ(names(std::u16string_view(u"\0a", 2)), "");
  EXPECT_EQ(names(u"\\Software"), "nothing");

  // Names compare without regard to the case of ASCII letters only.
  EXPECT_TRUE(startsWithNames({u"SOFTWARE", u"skarvel", u"Morvane"}, {u"software", u"Skarvel"}));
  EXPECT_FALSE(startsWithNames({u"software"}, {u"software", u"Skarvel"}));
  EXPECT_FALSE(startsWithNames({u"caf\u00c9"}, {u"caf\u00e9"}));
}

// "Maybe" where the key, or one below it, may stand; "no" only where a plain
// ASCII character tells the key line apart from every asked path.
TEST(WineRegistryText, FilterPassesOverKeyLinesOfOtherKeys) {
  const std::array<std::string_view, 2> asked{"Software\\Wow6432Node\\Skarvel\\Morvane", "Software\\Skarvel\\Morvane"};
  const KeyTextFilter filter(asked);
  struct Case {
    std::string_view text;  // after the key line's '['
    bool mightBeAsked;
  };
  const Case cases[] = {
      {"Software\\\\Skarvel\\\\Morvane] 1", true},
      {"sOFTWARE\\\\wow6432node\\\\SKARVEL\\\\morvane] 1", true},
      {"Software\\\\Skarvel\\\\Morvane\\\\Sub] 1", true},
      {"Software\\\\Skarvel] 1", false},
      {"Software\\\\Skarvel\\\\Morvan] 1", false},
      {"Software\\\\Classes\\\\.ext] 1", false},
      {"System\\\\CurrentControlSet] 1", false},
      {"Software\\\\Sk\\x61rvel\\\\Morvane] 1", true},
      {"Software\\\\Sk\xc3\xa4rvel] 1", true},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(filter.mightBeAsked(c.text), c.mightBeAsked);
  }
  EXPECT_EQ(filter.longestText(), std::string_view("software\\\\wow6432node\\\\skarvel\\\\morvane").size() + 1);

  // A path that no plain text can stand for leaves every line to decoding.
  const std::array<std::string_view, 1> unusual{"Software\\Skarvel (old)"};
  EXPECT_TRUE(KeyTextFilter(unusual).mightBeAsked("System] 1"));
}

// The quick scan finds the start of the first line whose key the filter
// cannot rule out, where the key line's '[' starts its line (after spaces).
TEST(WineRegistryText, FinderFindsKeyLinesThatMayStartAnAskedKey) {
  const std::array<std::string_view, 2> asked{"Software\\Wow6432Node\\Skarvel\\Morvane", "Software\\Skarvel\\Morvane"};
  const KeyTextFilter filter(asked);
  const KeyLineFinder finder(filter);
  struct Case {
    std::string_view block;
    bool lineStart;  // the block starts a line
    std::optional<std::size_t> found;
  };
  const Case cases[] = {
      {"[Software\\\\Skarvel\\\\Morvane] 1\n", true, 0},
      {"[Software\\\\Skarvel\\\\Morvane] 1\n", false, std::nullopt},
      {"  [Software\\\\Skarvel\\\\Morvane] 1\n", true, 0},
      {"x\n \t[sOFTWARE\\\\wow6432node\\\\SKARVEL\\\\morvane\\\\Sub] 1\n", false, 2},
      {"[Software\\\\Classes\\\\.e] 1\n@=\"x\"\n[Software\\\\Skarvel\\\\Morvane] 1\n", true, 32},
      {"[Other] 1\n@=\"[Software\\\\Skarvel\\\\Morvane]\"\n", true, std::nullopt},
      {"x [Software\\\\Skarvel\\\\Morvane] 1\n", true, std::nullopt},
      {"\n\0[Software\\\\Skarvel\\\\Morvane] 1\n"sv, true, std::nullopt},
      {"[Software\\\\Skarvel\\\\Morvan] 1\n", true, std::nullopt},
      // An escape within the names is left to decoding; one within the
      // start all asked paths share is not found.
      {"[Software\\\\Sk\\x61rvel\\\\Morvane] 1\n", true, 0},
      {"[Softw\\x61re\\\\Skarvel\\\\Morvane] 1\n", true, std::nullopt},
      // A match the block cuts short is taken; the lines read tell.
      {"\n[Software\\\\Ska", true, 1},
      {"\n[Software\\\\", true, 1},
      {"\n[Software\\", true, std::nullopt},
      {"[\n[\n[\n[\n[\n[\n[\n[\n", true, std::nullopt},
      {"", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    EXPECT_EQ(finder.find(c.block, c.lineStart), c.found);
  }
  // A match that starts in the last keptBytes() bytes may end in the next
  // block.
  EXPECT_EQ(finder.keptBytes(), std::string_view("[software\\\\").size() - 1);
}

}  // namespace
