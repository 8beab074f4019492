// The reader of Wine's registry files: the line forms, escapes and value
// types Wine writes, and what it makes of lines it cannot parse.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamelocation/WineRegistry.h"
#include "tests/support/TempFolder.h"

using namespace mhe;

namespace {

constexpr std::string_view kMorvane = "Software\\Skarvel\\Morvane";

// values defaults to empty so tests that check only the file's architecture need not name a value.
std::optional<WineRegistry> parse(const std::string& text, std::span<const std::string_view> keys,
                                  std::span<const std::string_view> values = {}) {
  return parseWineRegistry(text, keys, values);
}

// Every accepted text begins with this line; the first cases show that a missing line, another
// version or a byte order mark before it makes parsing fail.
std::string registryFile(const std::string& body) { return "WINE REGISTRY Version 2\n" + body; }

std::string hex(unsigned number, int digits) {
  char text[16];
  // "%0*x" takes the width from digits: 0 gives bare hex such as "e9", 2 pads a byte to "0a". 16
  // chars hold any unsigned in hex plus the NUL.
  std::snprintf(text, sizeof text, "%0*x", digits, number);
  return text;
}

// The types whose data is UTF-16 text; 6 is a symbolic link's target.
bool isTextType(std::uint32_t type) {
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ || type == 6;
}

// String data shown as its UTF-16 units ("C:\Games\0"), other data as hex
// bytes ("2a 00 00 00").
std::string dataText(const WineValue& value) {
  std::string text;
  // Only an even byte count is read as units, so an odd-length text value falls through to hex
  // bytes instead of reading half a unit past the end.
  if (isTextType(value.type) && value.data.size() % 2 == 0) {
    for (std::size_t i = 0; i < value.data.size(); i += 2) {
      // Low byte first: bytes e9,00 give unit 0xe9, shown as "\x{e9}".
      const auto unit = static_cast<unsigned>(value.data[i] | (value.data[i + 1] << 8));
      // Zero units are shown as \0 so the terminator a value carries is visible, as in "C:\G\0".
      if (unit == 0) {
        text += "\\0";
      } else if (unit >= 0x20 && unit < 0x7f) {
        text += static_cast<char>(unit);
      } else {
        text += "\\x{" + hex(unit, 0) + "}";
      }
    }
    return text;
  }
  // A space goes before every byte but the first, so {0x2a,0,0,0} reads "2a 00 00 00".
  for (const std::uint8_t byte : value.data) text += (text.empty() ? "" : " ") + hex(byte, 2);
  return text;
}

std::string typeAndData(const WineValue& value) {
  // The type is printed in decimal, so hex(ffff0007) shows as 4294901767.
  return "type " + std::to_string(value.type) + ": " + dataText(value);
}

// What a registry file says of one value, as one line of text.
std::string outcome(const std::optional<WineRegistry>& registry, std::string_view valueName) {
  if (!registry) return "not a registry file";
  // Every test asks for one key or lists the key of interest first, so index 0 is the key under
  // test.
  const WineKey& key = registry->keys.at(0);
  if (!key.exists) return "key missing";
  const WineValue* value = key.findValue(valueName);
  if (value == nullptr) return "value missing";
  if (!value->readable) return "unreadable";
  return typeAndData(*value);
}

// The same, with the data given by its size alone.
std::string sizeOutcome(const std::optional<WineRegistry>& registry, std::string_view valueName) {
  // All labels other than data come from outcome unchanged. Only data is replaced by its size,
  // because the long values below would make the text huge.
  const std::string said = outcome(registry, valueName);
  if (!said.starts_with("type")) return said;
  // registry is known to be set here, since outcome only starts with "type" after finding a
  // readable value.
  const WineValue* value = registry->keys.at(0).findValue(valueName);
  return "type " + std::to_string(value->type) + ", " + std::to_string(value->data.size()) + " bytes";
}

std::string repeated(const std::string& text, std::size_t times) {
  std::string all;
  for (std::size_t n = 0; n < times; ++n) all += text;
  return all;
}

// The TempFolder lives as long as one test. writtenToFile overwrites the same system.reg on each
// call, so a loop reuses one file.
class WineRegistryFiles : public testing::Test {
 protected:
  // The text as system.reg in the test's folder, replacing what was there.
  std::string writtenToFile(const std::string& text) {
    const std::filesystem::path path = dir_ / "system.reg";
    writeBytes(path, text);
    return path.string();
  }

  TempFolder dir_;
};

struct Case {
  std::string name;
  std::string file;
  std::string expected;
  // Rows that ask for another name set this field: the escaped quote, "" for the default value
  // "@", and "Next".
  std::string valueName = "InstallPath";
};

}  // namespace

TEST_F(WineRegistryFiles, ReadsValues) {
  // A number after the bracket and a #time line below it must not stop the key's values from being
  // read.
  const std::string key = "[Software\\\\Skarvel\\\\Morvane] 1797151550\n#time=1dd8ade5324e96a\n";
  std::vector<Case> cases = {
      // The file's first line.
      {"no version line", key + "\"InstallPath\"=\"x\"\n", "not a registry file"},
      {"other version", "WINE REGISTRY Version 1\n" + key + "\"InstallPath\"=\"x\"\n", "not a registry file"},
      {"byte order mark", "\xef\xbb\xbfWINE REGISTRY Version 2\n" + key + "\"InstallPath\"=\"x\"\n",
       "not a registry file"},
      {"empty file", "", "not a registry file"},
      {"CRLF line ends",
       "WINE REGISTRY Version 2\r\n\r\n[Software\\\\Skarvel\\\\Morvane] 1\r\n\"InstallPath\"=\"C:\\\\G\"\r\n",
       "type 1: C:\\G\\0"},
  };
  const auto row = [&](const char* name, const std::string& body, const char* expected) {
    cases.push_back({name, registryFile(key + body), expected});
  };

  // The value forms Wine writes.
  row("string", "\"InstallPath\"=\"C:\\\\Games\\\\Morvane\"\n", "type 1: C:\\Games\\Morvane\\0");
  row("empty string", "\"InstallPath\"=\"\"\n", "type 1: \\0");
  row("str: string", "\"InstallPath\"=str:\"x\"\n", "type 1: x\\0");
  row("expandable string", "\"InstallPath\"=str(2):\"%ProgramFiles%\\\\M\"\n", "type 2: %ProgramFiles%\\M\\0");
  // The two \0 written in the text come first, then the terminator the value adds, giving three
  // zero units.
  row("multi-string", "\"InstallPath\"=str(7):\"a\\0b\\0\"\n", "type 7: a\\0b\\0\\0");
  // A dword is stored as four bytes, low byte first.
  row("dword", "\"InstallPath\"=dword:0000002a\n", "type 4: 2a 00 00 00");
  row("binary", "\"InstallPath\"=hex:00,ff,10\n", "type 3: 00 ff 10");
  // A trailing backslash carries hex data onto the next line, and the leading spaces there are
  // skipped.
  row("binary over three lines", "\"InstallPath\"=hex:01,02,\\\n  03,\\\n  04\n", "type 3: 01 02 03 04");
  row("string as hex(1)", "\"InstallPath\"=hex(1):43,00,3a,00,00,00\n", "type 1: C:\\0");
  row("hex(2) with no data", "\"InstallPath\"=hex(2):\n", "type 2: ");
  row("other type as hex(N)", "\"InstallPath\"=hex(ffff0007):01\n", "type 4294901767: 01");

  // Escapes in strings: \x takes up to four hex digits, octal up to three,
  // any other escaped character stands for itself; bytes above 0x7f are UTF-8.
  row("escapes", "\"InstallPath\"=\"\\\\\\\"\\n\\r\\t\\x00e9\\x41z\\xq\\101\\7\\q\"\n",
      "type 1: \\\"\\x{a}\\x{d}\\x{9}\\x{e9}AzxqA\\x{7}q\\0");
  // The two-byte UTF-8 sequence becomes one unit, and the lone 0xff byte yields nothing.
  row("UTF-8 and a stray byte", "\"InstallPath\"=\"Caf\xc3\xa9\xff!\"\n", "type 1: Caf\\x{e9}!\\0");
  // A four-byte sequence becomes two units, a surrogate pair.
  row("four-byte UTF-8", "\"InstallPath\"=\"\xf0\x9f\x8e\xae\"\n", "type 1: \\x{d83c}\\x{dfae}\\0");

  // Names.
  row("value name in other case", "\"iNSTALLpATH\"=\"x\"\n", "type 1: x\\0");
  row("spaces around =", "  \"InstallPath\" =  \"x\"\n", "type 1: x\\0");
  // Key names match regardless of case, and a doubled or trailing separator does not change the
  // name.
  cases.push_back({"key name in other case, doubled separator",
                   registryFile("[sOFTWARE\\\\\\\\skarvel\\\\MORVANE\\\\] 1\n\"InstallPath\"=\"x\"\n"),
                   "type 1: x\\0"});
  cases.push_back({"escaped quote in a value name", registryFile(key + "\"Install\\\"Path\"=\"x\"\n"), "type 1: x\\0",
                   "Install\"Path"});
  cases.push_back({"default value", registryFile(key + "@=\"d\"\n"), "type 1: d\\0", ""});
  // A subkey's line makes the parent key exist, without values; "value missing" rather than "key
  // missing" shows this.
  cases.push_back({"only a key below it",
                   registryFile("[Software\\\\Skarvel\\\\Morvane\\\\Sub] 1\n\"InstallPath\"=\"x\"\n"),
                   "value missing"});
  cases.push_back(
      {"other key", registryFile("[Software\\\\Skarvel\\\\Morvane2] 1\n\"InstallPath\"=\"x\"\n"), "key missing"});
  cases.push_back(
      {"key after other keys, after spaces",
       registryFile(
           "[Other] 1\n\"InstallPath\"=\"no\"\n \t[Software\\\\Skarvel\\\\Morvane] 1\n\"InstallPath\"=\"x\"\n"),
       "type 1: x\\0"});
  // Only a line that starts with '[' opens a key; the same text inside a value's data does not.
  cases.push_back({"key's name in another key's value",
                   registryFile("[Other] 1\n@=\"[Software\\\\Skarvel\\\\Morvane]\"\n\"InstallPath\"=\"x\"\n"),
                   "key missing"});
  cases.push_back({"key name starting with a separator",
                   registryFile("[\\\\Software\\\\Skarvel\\\\Morvane] 1\n\"InstallPath\"=\"x\"\n"), "key missing"});
  // The key's second block is read as well; the value asked for stands only there.
  cases.push_back(
      {"key in two blocks",
       registryFile(key + "\"A\"=\"a\"\n\n[Other] 1\n\"InstallPath\"=\"no\"\n\n" + key + "\"InstallPath\"=\"x\"\n"),
       "type 1: x\\0"});
  // Names match regardless of case, so the second line replaces the first, type and all.
  row("later line replaces earlier", "\"InstallPath\"=\"x\"\n\"installpath\"=dword:1\n", "type 4: 01 00 00 00");

  // Lines Wine cannot parse.
  row("comments and stray lines", "; comment\nstray text\n#class=\"c\"\n\"InstallPath\"=\"x\"\n", "type 1: x\\0");
  // When the name cannot be parsed, the line is skipped and the value is missing. When the name
  // parses but the data does not, the value is found and is unreadable.
  row("value name without closing quote", "\"InstallPath=\"x\n", "value missing");
  row("value without =", "\"InstallPath\" \"x\"\n", "value missing");
  // A bracket line with no closing bracket ends the key, so the lines after it belong to no key.
  cases.push_back({"values after a malformed key line",
                   registryFile(key + "[Software\\\\Skarvel\\\\Broken\n\"InstallPath\"=\"x\"\n"), "value missing"});
  row("string without closing quote", "\"InstallPath\"=\"C:\\\\Games\n", "unreadable");
  // The explicit length 21 keeps the NUL byte inside the string.
  row("string cut by a NUL byte", std::string("\"InstallPath\"=\"ab\0c\"\n", 21), "unreadable");
  row("unknown data tag", "\"InstallPath\"=foo\n", "unreadable");
  row("broken hex(1) string", "\"InstallPath\"=hex(1):43,00,zz\n", "unreadable");
  row("hex byte over ff", "\"InstallPath\"=hex:100\n", "unreadable");
  row("hex( without ):", "\"InstallPath\"=hex(1:43,00\n", "unreadable");
  row("continuation cut off by the end", "\"InstallPath\"=hex(1):43,00,\\\n", "unreadable");
  // A continuation swallows the next line even when that line looks like a value; the following
  // case shows the swallowed line is not read on its own.
  row("continuation into a line that is none", "\"InstallPath\"=hex:01,\\\n\"Next\"=\"x\"\n", "unreadable");
  cases.push_back({"a line taken as continuation is not read again",
                   registryFile(key + "\"InstallPath\"=hex:01,\\\n\"Next\"=\"x\"\n"), "value missing", "Next"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array keys{kMorvane};
    const std::array values{std::string_view(c.valueName)};
    EXPECT_EQ(outcome(parse(c.file, keys, values), c.valueName), c.expected);
    // A file reads as its text does.
    EXPECT_EQ(outcome(readWineRegistry(writtenToFile(c.file), keys, values), c.valueName), c.expected);
  }
}

TEST(WineRegistry, ReadsArchitecture) {
  const std::string key = "\n[Software\\\\Skarvel\\\\Morvane] 1\n";
  const std::vector<Case> cases = {
      {"none", registryFile(key), "win32"},
      {"win32", registryFile("#arch=win32\n" + key), "win32"},
      {"win64", registryFile(";; comment\n\n#arch=win64\n" + key), "win64"},
      {"win64, CRLF", "WINE REGISTRY Version 2\r\n#arch=win64\r\n", "win64"},
      {"unknown architecture", registryFile("#arch=win128\n" + key), "not a registry file"},
      {"contradicting lines", registryFile("#arch=win32\n#arch=win64\n" + key), "not a registry file"},
      {"after a key it is an option of the key", registryFile(key + "#arch=win64\n"), "win32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array keys{kMorvane};
    const std::optional<WineRegistry> registry = parse(c.file, keys);
    EXPECT_EQ(registry ? std::string(registry->win64 ? "win64" : "win32") : std::string("not a registry file"),
              c.expected);
  }
}

// A system.reg that Wine itself wrote (see tests/data/README.md).
TEST(WineRegistry, ReadsFileWrittenByWine) {
  // The indices given to value below follow this order, 0 through 4.
  const std::array keys{kMorvane, std::string_view("Software\\Skarvel\\Other Types"),
                        std::string_view("Software\\Wow6432Node\\Skarvel\\Thirty-two"),
                        std::string_view("Software\\Wow6432Node\\Wine\\Ports"), std::string_view("Software\\Skarvel")};
  const std::array<std::string_view, 6> values{"InstallPath",     "Count", "Expandable",
                                               "Quoted \"name\"", "Blob",  "SymbolicLinkValue"};
  const std::optional<WineRegistry> registry = readWineRegistry(MHE_TEST_DATA "/wine-system.reg", keys, values);
  ASSERT_TRUE(registry);
  EXPECT_TRUE(registry->win64);
  const auto value = [&](std::size_t key, std::string_view name) {
    const WineValue* found = registry->keys.at(key).findValue(name);
    return found && found->readable ? typeAndData(*found) : std::string("missing or unreadable");
  };
  EXPECT_EQ(value(0, "InstallPath"), "type 1: C:\\Games\\Morvane\\0");
  EXPECT_EQ(value(1, "Count"), "type 4: 2a 00 00 00");
  EXPECT_EQ(value(1, "Expandable"), "type 2: %ProgramFiles%\\Morvane\\0");
  EXPECT_EQ(value(1, "Quoted \"name\""), "type 1: Caf\\x{e9} \\ back\\0");
  std::string blob;
  // The expected blob is the bytes 00 through 2f in order.
  for (unsigned byte = 0; byte < 0x30; ++byte) blob += (blob.empty() ? "" : " ") + hex(byte, 2);
  EXPECT_EQ(value(1, "Blob"), "type 3: " + blob);
  EXPECT_EQ(value(2, "InstallPath"), "type 1: D:\\Elsewhere\\0");
  EXPECT_EQ(value(3, "SymbolicLinkValue"), "type 6: \\REGISTRY\\MACHINE\\Software\\Wine\\Ports");
  EXPECT_TRUE(registry->keys.at(4).exists);  // only keys below it are written
  EXPECT_EQ(registry->keys.at(4).values.size(), std::size_t{0});
}

TEST(WineRegistry, UnreadableFileIsNoRegistry) {
  TempFolder dir;
  const std::array keys{kMorvane};
  // A missing path and a folder both give no registry.
  EXPECT_FALSE(readWineRegistry((dir / "missing.reg").string(), keys, {}));
  EXPECT_FALSE(readWineRegistry(dir.path().string(), keys, {}));  // a folder
  // Neither blocks: a FIFO with no writer, a link to a device without end.
  const std::filesystem::path fifo = dir / "fifo.reg";
  // ASSERT stops the test, so the read below is never tried on a path that is not a FIFO.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(readWineRegistry(fifo.string(), keys, {}));
  std::filesystem::create_symlink("/dev/zero", dir / "zero.reg");
  EXPECT_FALSE(readWineRegistry((dir / "zero.reg").string(), keys, {}));
}

// However long a line, a value or the text, the reader keeps no more than a
// path needs, and only the value asked for.
TEST(WineRegistry, KeepsWhatAPathNeeds) {
  const std::string key = "[Software\\\\Skarvel\\\\Morvane] 1\n";
  std::vector<Case> cases;
  const auto row = [&](const std::string& name, const std::string& body, const char* expected) {
    cases.push_back({name, registryFile(key + body), expected});
  };
  const auto installPath = [](const std::string& data) { return "\"InstallPath\"=" + data + "\n"; };
  // Quoted text made of `units` copies of unit.
  const auto string = [](const std::string& unit, std::size_t units) { return "\"" + repeated(unit, units) + "\""; };
  // hex(1) data of `bytes` bytes, 25 to a line as Wine writes them.
  const auto hexLines = [](int bytes) {
    std::string data = "hex(1):";
    for (int i = 0; i < bytes; ++i) {
      // Bytes alternate 61 and 00. A continuation follows every 25th byte and a comma follows the
      // others, but nothing follows the last; 3 bytes give "hex(1):61,00,61".
      data += i % 2 == 0 ? "61" : "00";
      if (i + 1 < bytes) data += i % 25 == 24 ? ",\\\n  " : ",";
    }
    return data;
  };
  // C:\G is four units plus the terminator, five units of two bytes each.
  const std::string record = installPath("\"C:\\\\G\"");  // 10 bytes of data

  // The longest path Windows knows is 32,767 UTF-16 units.
  row("the longest path", installPath(string("a", 32767)), "type 1, 65536 bytes");
  row("the longest path, every unit escaped", installPath(string("\\x00e9", 32767)), "type 1, 65536 bytes");
  // hex(1) data gets no added terminator, so 65536 bytes is the limit as written.
  row("the longest path in hex lines", installPath(hexLines(65536)), "type 1, 65536 bytes");
  row("one unit longer", installPath(string("a", 32768)), "value missing");
  row("one byte longer in hex lines", installPath(hexLines(65537)), "value missing");
  row("a line longer than one that holds a path", installPath(string("\\x00e9", 50000)), "value missing");
  // The oversize second line leaves no value at all: the earlier value that fits is not kept.
  row("too long after a value that fits", record + installPath(string("a", 32768)), "value missing");

  // Lines before the record.
  // The record's line starts 10 bytes before the end of the first 64 KiB
  // and of the first 256 KiB, where the reader's blocks may end.
  for (const std::size_t boundary : {std::size_t{64} * 1024, std::size_t{256} * 1024}) {
    // The 2 covers the ';' and the '\n', so the record's line starts exactly 10 bytes before the
    // boundary.
    const std::size_t padding = boundary - 10 - registryFile(key).size() - 2;
    row("record across " + std::to_string(boundary / 1024) + " KiB", ";" + std::string(padding, 'x') + "\n" + record,
        "type 1, 10 bytes");
  }
  row("record after a line of 1 MiB", ";" + std::string(1 << 20, 'x') + "\n" + record, "type 1, 10 bytes");
  // A line made of 1 MiB of NUL bytes is passed over like any stray line.
  row("record after 1 MiB of NUL bytes", std::string(1 << 20, '\0') + "\n" + record, "type 1, 10 bytes");
  std::string otherValues;
  for (int i = 0; i < 100000; ++i) otherValues += "\"v" + std::to_string(i) + "\"=\"x\"\n";
  row("record after 100,000 other values", otherValues + record, "type 1, 10 bytes");

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array keys{kMorvane};
    const std::array values{std::string_view("InstallPath")};
    const std::optional<WineRegistry> registry = parse(c.file, keys, values);
    EXPECT_EQ(sizeOutcome(registry, "InstallPath"), c.expected);
    ASSERT_TRUE(registry);
    // However many other values stand in the key, at most the one asked for is kept.
    EXPECT_LE(registry->keys.at(0).values.size(), 1u);
  }
}

// A record at the very end of a 64 MiB file is found; a longer file is not
// read at all, and a longer text is no registry file even with the record
// first. The files are sparse and take no disk.
TEST(WineRegistry, ReadsUpTo64MiB) {
  struct SizeCase {
    const char* name;
    bool inMemory;
    std::uint64_t size;
    const char* expected;
  };
  constexpr std::uint64_t kLimit = 64 * 1024 * 1024;
  const std::vector<SizeCase> cases = {
      {"file of 64 MiB, record last", false, kLimit, "type 1, 10 bytes"},
      {"file one byte longer", false, kLimit + 1, "not a registry file"},
      {"text one byte longer, record first", true, kLimit + 1, "not a registry file"},
  };
  const std::string record = "\n[Software\\\\Skarvel\\\\Morvane] 1\n\"InstallPath\"=\"C:\\\\G\"\n";
  const std::array keys{kMorvane};
  const std::array values{std::string_view("InstallPath")};
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<WineRegistry> registry;
    if (c.inMemory) {
      std::string text = registryFile(record);
      // The record comes first and NUL bytes pad the text to the size, so only the length can make
      // it fail.
      text.resize(c.size, '\0');
      registry = parse(text, keys, values);
    } else {
      TempFolder dir;
      const std::filesystem::path path = dir / "system.reg";
      writeBytes(path, registryFile(""));
      // resize_file pads with zeros up to size minus the record, so the appended record ends the
      // file at exactly c.size bytes.
      std::filesystem::resize_file(path, c.size - record.size());
      appendBytes(path, record);
      registry = readWineRegistry(path.string(), keys, values);
    }
    EXPECT_EQ(sizeOutcome(registry, "InstallPath"), c.expected);
  }
}

// After another key, lines are passed over a block (256 KiB) at a time up
// to the key's line, found wherever it stands against a block's end, also
// with spaces before its '['.
TEST_F(WineRegistryFiles, FindsTheKeyWhereverABlockEnds) {
  constexpr std::size_t kBlock = 256 * 1024;
  // The trailing ';' makes the filler of x's a comment line inside [Other].
  const std::string start = registryFile("[Other] 1\n;");
  const std::string record = "[Software\\\\Skarvel\\\\Morvane] 1\n\"InstallPath\"=\"C:\\\\G\"\n";
  const std::array keys{kMorvane};
  const std::array values{std::string_view("InstallPath")};
  for (const std::size_t spaces : {std::size_t{0}, std::size_t{3}}) {
    // 43 positions, from 40 before the block's end to 2 after it.
    for (std::size_t at = kBlock - 40; at <= kBlock + 2; ++at) {  // where the key line's '[' stands
      const std::string text =
          start + std::string(at - spaces - 1 - start.size(), 'x') + "\n" + std::string(spaces, ' ') + record;
      SCOPED_TRACE("'[' at " + std::to_string(at) + ", " + std::to_string(spaces) + " spaces before");
      EXPECT_EQ(sizeOutcome(parse(text, keys, values), "InstallPath"), "type 1, 10 bytes");
      EXPECT_EQ(sizeOutcome(readWineRegistry(writtenToFile(text), keys, values), "InstallPath"), "type 1, 10 bytes");
    }
  }
}
