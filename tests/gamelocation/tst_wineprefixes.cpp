// The Wine prefixes searched for the game, built as home folders in a
// temporary folder: which are searched and in what order, and the folder the
// editor starts in when the game's installation record is in one of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/StartFolder.h"
#include "gamelocation/WinePrefixes.h"
#include "tests/support/TempHome.h"

namespace {

std::string systemReg(const std::string& body) {
  return systemRegFile(";; All keys relative to \\\\Machine\n\n" + body);
}

const std::string kRecord = systemReg(installationRecord("C:\\Games\\Morvane"));
const std::string kRecordWin64 = systemReg("#arch=win64\n" + installationRecord("C:\\Games\\Morvane", true));
const std::string kKeyWithoutInstallPath =
    systemReg("[Software\\\\Skarvel\\\\Morvane] 1797151550\n\"Version\"=\"2\"\n");
const std::string kWrongType =
    systemReg("[Software\\\\Skarvel\\\\Morvane] 1797151550\n\"InstallPath\"=dword:00000001\n");
const std::string kOtherKeys = systemReg("[Software\\\\Wine] 1797151550\n\"Version\"=\"8.0\"\n");

std::string lutrisGame(const std::string& prefixText) {
  return "game:\n  exe: Morvane.exe\n  prefix: " + prefixText + "\nwine:\n  version: lutris-7.2\n";
}
std::string steamLibraries(const std::string& paths) { return "\"libraryfolders\"\n{\n" + paths + "}\n"; }
std::string steamLibrary(int number, const std::string& path) {
  return "\t\"" + std::to_string(number) + "\"\n\t{\n\t\t\"path\"\t\t\"" + path + "\"\n\t}\n";
}
std::string heroicGame(const std::string& winePrefix) {
  return "{\n  \"Morvane\": {\n    \"winePrefix\": \"" + winePrefix + "\"\n  },\n  \"version\": \"v0\"\n}\n";
}

// The text without its last `n` characters.
std::string chopped(std::string text, std::size_t n) { return text.substr(0, text.size() - n); }

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Restores an environment variable when it goes out of scope.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) value_ = value;
  }
  ~SavedVariable() { value_ ? setenv(name_, value_->c_str(), 1) : unsetenv(name_); }
  SavedVariable(const SavedVariable&) = delete;
  SavedVariable& operator=(const SavedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> value_;
};

struct ListCase {
  const char* name;
  Home home;
  std::string homeVariable;  // "<home>" for the home folder
  std::string winePrefixVariable;
  std::vector<std::string> expected;  // below the home folder
};

struct StartCase {
  const char* name;
  Home home;
  std::string winePrefixVariable;  // below the home folder; empty for none
  std::string expectedPrefix;      // whose Levels folder becomes current; "exe" for none
  std::string expectedError;
};

}  // namespace

TEST(WinePrefixes, ListsPrefixes) {
  const Home everyLauncher{
      prefix(".wine"),
      // Steam: the root's own library, a second one, the root linked from ~/.steam/steam, the Flatpak root
      prefix(".local/share/Steam/steamapps/compatdata/20/pfx"),
      prefix(".local/share/Steam/steamapps/compatdata/100/pfx"),
      file(".local/share/Steam/steamapps/libraryfolders.vdf",
           steamLibraries(steamLibrary(0, "<home>/.local/share/Steam") + steamLibrary(1, "<home>/Games/SteamLibrary"))),
      prefix("Games/SteamLibrary/steamapps/compatdata/7/pfx"),
      linkAt(".steam/steam", "<home>/.local/share/Steam"),
      prefix(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/3/pfx"),
      // Lutris: "~", "$HOME", a prefix listed before, one that does not exist
      file(".config/lutris/games/morvane-1700000000.yml", lutrisGame("~/Games/morvane")),
      file(".local/share/lutris/games/old-1600000000.yml", lutrisGame("$HOME/Games/old")),
      file(".config/lutris/games/twice-1700000001.yml", lutrisGame("<home>/.wine")),
      file(".config/lutris/games/gone-1700000002.yml", lutrisGame("~/Games/gone")),
      prefix("Games/morvane"),
      prefix("Games/old"),
      // Heroic: a relative path, the default prefixes, one made by Proton
      file(".config/heroic/GamesConfig/Morvane.json", heroicGame("Games/Heroic/Elsewhere")),
      prefix("Games/Heroic/Elsewhere"),
      prefix("Games/Heroic/Prefixes/default/Morvane"),
      prefix("Games/Heroic/Prefixes/default/Proton/pfx"),
      // Bottles, also the Flatpak build
      prefix(".local/share/bottles/bottles/Morvane"),
      prefix(".var/app/com.usebottles.bottles/data/bottles/bottles/Games"),
      // PlayOnLinux; hidden entries are left out
      prefix(".PlayOnLinux/wineprefix/Morvane"),
      prefix(".PlayOnLinux/wineprefix/.hidden"),
  };
  const Home plain{prefix(".wine"), prefix("custom")};
  const std::vector<ListCase> cases = {
      {"every launcher, in order",
       everyLauncher,
       "<home>",
       "",
       {
           ".wine",
           ".local/share/Steam/steamapps/compatdata/100/pfx",
           ".local/share/Steam/steamapps/compatdata/20/pfx",
           ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/3/pfx",
           "Games/SteamLibrary/steamapps/compatdata/7/pfx",
           "Games/morvane",
           "Games/old",
           "Games/Heroic/Elsewhere",
           "Games/Heroic/Prefixes/default/Morvane",
           "Games/Heroic/Prefixes/default/Proton/pfx",
           ".local/share/bottles/bottles/Morvane",
           ".var/app/com.usebottles.bottles/data/bottles/bottles/Games",
           ".PlayOnLinux/wineprefix/Morvane",
       }},
      {"WINEPREFIX alone", plain, "<home>", "<home>/custom", {"custom"}},
      {"WINEPREFIX names no folder", plain, "<home>", "<home>/missing", {}},
      {"relative WINEPREFIX is not used", plain, "<home>", "custom", {".wine"}},
      {"no HOME", plain, "", "", {}},
      {"relative HOME", plain, "home", "", {}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TempHome made(c.home);
    const std::string& home = made.path();
    const mhe::PrefixEnvironment environment{replaced(c.homeVariable, "<home>", home),
                                             replaced(c.winePrefixVariable, "<home>", home)};
    std::vector<std::string> found;
    for (const std::string& folder : mhe::winePrefixes(environment)) found.push_back(replaced(folder, home + "/", ""));
    EXPECT_EQ(found, c.expected);
  }
}

TEST(WinePrefixes, StartsInLevelsFolder) {
  const std::string compatData = ".local/share/Steam/steamapps/compatdata";
  std::vector<StartCase> cases;
  const auto row = [&cases](const char* name, const Home& home, const std::string& expected,
                            const std::string& error = {}) {
    cases.push_back({name, home, {}, expected, error});
  };

  row("plain ~/.wine", {prefix(".wine", kRecord)}, ".wine");
  row("second Steam library",
      {prefix(compatData + "/220/pfx", kOtherKeys),
       file(".local/share/Steam/steamapps/libraryfolders.vdf", steamLibraries(steamLibrary(1, "<home>/Library"))),
       prefix("Library/steamapps/compatdata/1250/pfx", kRecord)},
      "Library/steamapps/compatdata/1250/pfx");
  row("Flatpak Steam",
      {prefix(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/9/pfx", kRecord)},
      ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/9/pfx");
  row("Lutris prefix with ~",
      {file(".config/lutris/games/morvane-1700000000.yml", lutrisGame("~/Games/morvane")),
       prefix("Games/morvane", kRecord)},
      "Games/morvane");
  row("Heroic",
      {file(".config/heroic/GamesConfig/Morvane.json", heroicGame("<home>/Games/Heroic/Prefixes/default/Morvane")),
       prefix("Games/Heroic/Prefixes/default/Morvane", kRecord)},
      "Games/Heroic/Prefixes/default/Morvane");
  row("Bottles", {prefix(".local/share/bottles/bottles/Morvane", kRecord)}, ".local/share/bottles/bottles/Morvane");
  row("record in the 32-bit view of a 64-bit prefix", {prefix(".PlayOnLinux/wineprefix/Morvane", kRecordWin64)},
      ".PlayOnLinux/wineprefix/Morvane");
  row("two prefixes hold a record: the earlier one",
      {prefix(compatData + "/20/pfx", kRecord), prefix(compatData + "/100/pfx", kRecord),
       prefix(".local/share/bottles/bottles/Morvane", kRecord)},
      compatData + "/100/pfx");
  row("a record without InstallPath is passed over",
      {prefix(".wine", kKeyWithoutInstallPath), prefix(".local/share/bottles/bottles/Morvane", kRecord)},
      ".local/share/bottles/bottles/Morvane");
  row("InstallPath of the wrong type decides",
      {prefix(".wine", kWrongType), prefix(".local/share/bottles/bottles/Morvane", kRecord)}, "exe",
      "Invalid data type for 'InstallPath'");
  // Each broken file names a prefix with a record: reading any of them would
  // start the editor there instead.
  row("broken launcher files are passed over",
      {file(".steam/steam/steamapps/libraryfolders.vdf",
            steamLibraries(steamLibrary(1, "<home>/Huge")) + std::string(2 << 20, ' ')),
       prefix("Huge/steamapps/compatdata/1/pfx", kRecord),
       file(".local/share/Steam/steamapps/libraryfolders.vdf",
            "\"libraryfolders\" { \"1\" { \"path\" \"<home>/Unclosed\" }"),
       prefix("Unclosed/steamapps/compatdata/1/pfx", kRecord), fifo(".config/lutris/games/fifo.yml"),
       file(".config/lutris/games/open-quote.yml", lutrisGame("\"~/Games/quote")), prefix("Games/quote", kRecord),
       linkAt(".config/heroic/GamesConfig/device.json", "/dev/zero"),
       file(".config/heroic/GamesConfig/cut.json", chopped(heroicGame("<home>/Games/cut"), 3)),
       prefix("Games/cut", kRecord), file(".config/heroic/GamesConfig/deep.json", std::string(500000, '[')),
       prefix(".PlayOnLinux/wineprefix/Morvane", kRecord)},
      ".PlayOnLinux/wineprefix/Morvane");
  cases.push_back(
      {"WINEPREFIX alone", Home{prefix(".wine", kRecord), prefix("custom", kOtherKeys)}, "custom", "exe", ""});

  const std::filesystem::path exeFolder = std::filesystem::canonical("/proc/self/exe").parent_path();
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TempHome made(c.home);
    const SavedVariable savedHome("HOME");
    const SavedVariable savedPrefix("WINEPREFIX");
    setenv("HOME", made.path().c_str(), 1);
    if (c.winePrefixVariable.empty()) {
      unsetenv("WINEPREFIX");
    } else {
      setenv("WINEPREFIX", made.below(c.winePrefixVariable).c_str(), 1);
    }
    const mhe::StartFolder start = mhe::chooseStartFolder();
    EXPECT_EQ(start.message ? start.message->text : std::string(), c.expectedError);
    const std::filesystem::path expected =
        c.expectedPrefix == "exe"
            ? exeFolder
            : std::filesystem::weakly_canonical(made.below(c.expectedPrefix) + "/drive_c/Games/Morvane/Levels");
    EXPECT_EQ(std::filesystem::weakly_canonical(start.folder), expected);
  }
}
