// Reading the game launchers' files: only small regular files are read, and
// each reader takes the one setting it needs from its format, or nothing from
// a text that is not well-formed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamelocation/LauncherFiles.h"
#include "gamelocation/SmallFile.h"
#include "tests/support/TempFolder.h"

using namespace std::string_literals;

namespace {

std::string shown(const std::optional<std::string>& path) { return path ? *path : "nothing"; }

struct Case {
  const char* name;
  std::string input;
  std::string expected;
};

struct ListCase {
  const char* name;
  std::string input;
  std::vector<std::string> expected;
};

}  // namespace

TEST(LauncherFiles, ReadsSmallRegularFilesOnly) {
  // What stands at the path, and what reading at most 16 bytes of it gives.
  const std::vector<Case> cases = {
      {"empty file", "file:", ""},
      {"file at the limit", "file:0123456789abcdef", "0123456789abcdef"},
      {"file one byte over", "file:0123456789abcdefg", "nothing"},
      {"link to a file", "link:0123", "0123"},
      {"folder", "folder", "nothing"},
      {"FIFO without a writer", "fifo", "nothing"},
      {"device", "device", "nothing"},
      {"nothing there", "missing", "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const std::filesystem::path path = dir / "entry";
    const std::string& entry = c.input;
    if (entry.starts_with("file:")) {
      writeBytes(path, entry.substr(5));
    } else if (entry.starts_with("link:")) {
      writeBytes(dir / "target", entry.substr(5));
      std::filesystem::create_symlink(dir / "target", path);
    } else if (entry == "folder") {
      std::filesystem::create_directory(path);
    } else if (entry == "fifo") {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else if (entry == "device") {
      std::filesystem::create_symlink("/dev/zero", path);
    }
    EXPECT_EQ(shown(mhe::readSmallFile(path.string(), 16)), c.expected);
  }
}

TEST(LauncherFiles, SteamLibraryPaths) {
  // Malformed: nothing, not even the path before the fault.
  const std::string good = R"("libraryfolders" { "0" { "path" "/mnt/a" } )";
  const std::vector<ListCase> cases = {
      {"as Steam writes it",
       "\"libraryfolders\"\n{\n"
       "\t\"0\"\n\t{\n"
       "\t\t\"path\"\t\t\"/home/me/.local/share/Steam\"\n"
       "\t\t\"label\"\t\t\"\"\n"
       "\t\t\"contentid\"\t\t\"5283745093847\"\n"
       "\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"391659280\"\n\t\t}\n"
       "\t}\n"
       "\t\"1\"\n\t{\n"
       "\t\t\"path\"\t\t\"/mnt/games/SteamLibrary\"\n"
       "\t\t\"apps\"\n\t\t{\n\t\t}\n"
       "\t}\n}\n",
       {"/home/me/.local/share/Steam", "/mnt/games/SteamLibrary"}},
      {"any case, bare strings, comments",
       "// written by hand\nlibraryfolders { 0 { PATH /mnt/a // the first\n } }",
       {"/mnt/a"}},
      {"escapes", R"("libraryfolders" { "0" { "path" "/mnt/a \"b\" c\\d" } })", {"/mnt/a \"b\" c\\d"}},
      {"a block named path is no path", R"("libraryfolders" { "path" { } })", {}},
      {"empty", "", {}},
      {"string left open", good + R"("1" { "path" "/mnt/b } })", {}},
      {"block left open", good, {}},
      {"a brace too many", good + "} }", {}},
      {"key without value at the end", good + "} \"key\"", {}},
      {"key without value in a block", good + "\"1\" { \"path\" } }", {}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> found;
    mhe::forEachSteamLibraryPath(c.input, [&found](const std::string& path) { found.push_back(path); });
    EXPECT_EQ(found, c.expected);
  }
}

TEST(LauncherFiles, LutrisPrefix) {
  // A game file whose "prefix:" line is prefixLine.
  const auto game = [](const std::string& prefixLine) {
    return "game:\n  exe: /g/Morvane.exe\n  prefix: " + prefixLine + "\n  working_dir: /g\n";
  };
  const std::vector<Case> cases = {
      {"as Lutris writes it",
       "game:\n  exe: /home/me/Games/morvane/drive_c/Games/Morvane/Morvane.exe\n"
       "  prefix: /home/me/Games/morvane\n  working_dir: /home/me/Games/morvane/drive_c/Games/Morvane\n"
       "system: {}\nwine:\n  version: lutris-7.2-2-x86_64\n",
       "/home/me/Games/morvane"},
      {"kept as written", game("~/Games/morvane"), "~/Games/morvane"},
      {"plain, then a comment", game("/g/a b # the prefix"), "/g/a b"},
      {"plain holding '#'", game("/g/a#b"), "/g/a#b"},
      {"single-quoted", game("'/g/it''s # here' # comment"), "/g/it's # here"},
      {"double-quoted with escapes", game(R"("/g/Caf\xE9 \u00e9 \U0001F600 \"q\" \\ \/")"),
       "/g/Caf\u00e9 \u00e9 \U0001F600 \"q\" \\ /"},
      {"plain over two lines", game("/g/a long\n    name"), "/g/a long name"},
      {"single-quoted over two lines", game("'/g/a long\n    name'"), "/g/a long name"},
      {"double-quoted, line break escaped", game("\"/g/a\\\n    b\""), "/g/ab"},
      {"CRLF line ends", "game:\r\n  prefix: /g/p\r\n", "/g/p"},
      {"game section after another", "system:\n  prefix: /wrong\ngame:\n  prefix: /g/right\n", "/g/right"},
      {"deeper key is not the game's", "game:\n  exe: a\n  launch_configs:\n  - name: b\n    prefix: /g/nested\n",
       "nothing"},
      {"no game section", "wine:\n  prefix: /g/p\n", "nothing"},
      {"game section in flow style", "game: {prefix: /g/p}\n", "nothing"},
      {"null", game("~"), "nothing"},
      {"empty", game(""), "nothing"},
      {"quote left open", game("\"/g/p"), "nothing"},
      {"text after the closing quote", game("'/g/p' x"), "nothing"},
      {"escaped NUL", game(R"("/g/\0p")"), "nothing"},
      {"lone surrogate", game(R"("/g/\ud800")"), "nothing"},
      {"unknown escape", game(R"("/g/\q")"), "nothing"},
      {"escape cut short", game(R"("/g/\x4")"), "nothing"},
      {"a list", game("[/g/p]"), "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shown(mhe::lutrisPrefix(c.input)), c.expected);
  }
}

TEST(LauncherFiles, HeroicWinePrefixes) {
  // Deeper than 64 is none of Heroic's; brackets in strings do not count.
  const auto nested = [](std::size_t depth) {
    return R"({"a": {"winePrefix": "/A[{\"[", "b": )" + std::string(depth - 2, '[') + std::string(depth - 2, ']') +
           "}}";
  };
  const std::vector<ListCase> cases = {
      {"as Heroic writes it",
       R"({
  "Morvane": {
    "autoInstallDxvk": true,
    "winePrefix": "/home/me/Games/Heroic/Prefixes/default/Morvane",
    "wineVersion": { "bin": "/usr/bin/wine", "name": "Wine Default", "type": "wine" }
  },
  "version": "v0",
  "explicit": true
})",
       {"/home/me/Games/Heroic/Prefixes/default/Morvane"}},
      {"two games, escapes", R"({"a": {"winePrefix": "~/A"}, "b": {"winePrefix": "/B\u00e9"}})", {"~/A", "/B\u00e9"}},
      {"winePrefix not text", R"({"a": {"winePrefix": 1}})", {}},
      {"an array", R"([{"winePrefix": "/A"}])", {}},
      {"cut short", R"({"a": {"winePrefix": "/A"})", {}},
      {"not UTF-8", "{\"a\": {\"winePrefix\": \"/A\xff\"}}", {}},
      {"nested half a million deep", std::string(500000, '['), {}},
      {"nested 64 deep", nested(64), {"/A[{\"["}},
      {"nested 65 deep", nested(65), {}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mhe::heroicWinePrefixes(c.input), c.expected);
  }
}
