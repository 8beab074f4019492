// The start folder: the executable's folder, or the game's Levels folder when
// the installation record in a small Wine prefix names one that exists; with
// no WINEPREFIX, the record of the first prefix in the home that holds one.
// The rule only reads, so it is asked here and its answer checked; nothing
// changes the current directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <iterator>
#include <optional>
#include <string>

#include "editor/StartFolder.h"
#include "tests/support/AsUserNobody.h"
#include "tests/support/TempHome.h"
#include "tests/support/TempWinePrefix.h"

using namespace mhe;

namespace {

const std::string kKey = "[Software\\\\Skarvel\\\\Morvane] 1797151550\n";

// The record's key with an InstallPath of data, as system.reg writes it
// after the '='.
std::string installPath(const std::string& data) { return kKey + "\"InstallPath\"=" + data + "\n"; }

std::string wineWrittenRegistry() {
  std::ifstream file(MHE_TEST_DATA "/wine-system.reg", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// This test's own folder, as the executable's folder.
std::filesystem::path ownFolder() { return std::filesystem::canonical("/proc/self/exe").parent_path(); }

// Both name the same folder; false when either names none.
bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

struct Row {
  const char* what;
  std::string systemReg;     // "none" for no file
  std::string levelsOnDisk;  // below drive_c
  std::string folder;        // "exe", or below drive_c
  std::string message;       // the error box's text, if any
};

const std::string kLevels = "Games/Morvane/Levels";
const std::string kInvalidType = "Invalid data type for 'InstallPath'";
const std::string kFailedData = "Failed to get data for 'InstallPath'";

const Row kRows[] = {
    {"no record", "none", kLevels, "exe", ""},
    {"key missing", systemRegFile("[Software\\\\Skarvel] 1\n"), kLevels, "exe", ""},
    {"value missing", systemRegFile(kKey + "\"Path\"=\"C:\\\\Games\\\\Morvane\"\n"), kLevels, "exe", ""},
    {"found", systemRegFile(installPath("\"C:\\\\Games\\\\Morvane\"")), kLevels, kLevels, ""},
    {"no Levels folder", systemRegFile(installPath("\"C:\\\\Games\\\\Morvane\"")), "Games/Morvane", "exe", ""},
    {"trailing backslash", systemRegFile(installPath("\"C:\\\\Games\\\\Morvane\\\\\"")), kLevels, kLevels, ""},
    {"other case on disk", systemRegFile(installPath("\"c:\\\\GAMES\\\\morvane\"")), "Games/Morvane/LEVELS",
     "Games/Morvane/LEVELS", ""},
    {"dword", systemRegFile(installPath("dword:00000001")), kLevels, "exe", kInvalidType},
    {"multi-string", systemRegFile(installPath("str(7):\"C:\\\\Games\\\\Morvane\\0\"")), kLevels, "exe", kInvalidType},
    {"broken hex(1) string", systemRegFile(installPath("hex(1):43,00,3a,00,zz")), kLevels, "exe", kFailedData},
    {"str(2) with %VAR% not expanded", systemRegFile(installPath("str(2):\"%SystemDrive%\\\\Games\\\\Morvane\"")),
     kLevels, "exe", ""},
    {"str(2) taken literally", systemRegFile(installPath("str(2):\"C:\\\\%GAME%\"")), "%GAME%/Levels", "%GAME%/Levels",
     ""},
    {"win64, key under Wow6432Node",
     systemRegFile("#arch=win64\n\n[Software\\\\Wow6432Node\\\\Skarvel\\\\Morvane] 1\n"
                   "\"InstallPath\"=\"C:\\\\Games\\\\Morvane\"\n"),
     kLevels, kLevels, ""},
    {"system.reg written by Wine", wineWrittenRegistry(), kLevels, kLevels, ""},
};

TEST(StartFolder, ChoosesTheFolder) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    TempWinePrefix prefix;
    if (row.systemReg != "none") writeBytes(prefix.systemReg(), row.systemReg);
    prefix.makeFolder(row.levelsOnDisk);

    const StartFolder start = chooseStartFolder();

    const std::filesystem::path expected =
        row.folder == "exe" ? ownFolder() : std::filesystem::path(prefix.driveC() + "/" + row.folder);
    EXPECT_TRUE(sameFolder(start.folder, expected)) << start.folder;
    EXPECT_EQ(start.message.has_value(), !row.message.empty());
    if (start.message) {
      EXPECT_EQ(start.message->text, row.message);
      EXPECT_EQ(start.message->icon, Icon::Error);
    }
  }
}

// HOME names a home made from a table while it lives, and WINEPREFIX
// nothing; both are put back afterwards.
class AtHome {
 public:
  explicit AtHome(const Home& entries) : home_(entries) {
    setenv("HOME", home_.path().c_str(), 1);
    unsetenv("WINEPREFIX");
  }
  ~AtHome() {
    savedHome_ ? setenv("HOME", savedHome_->c_str(), 1) : unsetenv("HOME");
    savedPrefix_ ? setenv("WINEPREFIX", savedPrefix_->c_str(), 1) : unsetenv("WINEPREFIX");
  }
  AtHome(const AtHome&) = delete;
  AtHome& operator=(const AtHome&) = delete;

  const TempHome& home() const { return home_; }

 private:
  static std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }

  std::optional<std::string> savedHome_ = variable("HOME");
  std::optional<std::string> savedPrefix_ = variable("WINEPREFIX");
  TempHome home_;
};

std::string machineRegistry(const std::string& body) {
  return systemRegFile(";; All keys relative to \\\\Machine\n\n" + body);
}

const std::string kRecord = machineRegistry(installationRecord("C:\\Games\\Morvane"));
const std::string kRecordWin64 = machineRegistry("#arch=win64\n" + installationRecord("C:\\Games\\Morvane", true));
const std::string kKeyWithoutInstallPath = machineRegistry(kKey + "\"Version\"=\"2\"\n");
const std::string kWrongType = machineRegistry(installPath("dword:00000001"));
const std::string kOtherKeys = machineRegistry("[Software\\\\Wine] 1797151550\n\"Version\"=\"8.0\"\n");

// The text without its last `n` characters.
std::string chopped(std::string text, std::size_t n) { return text.substr(0, text.size() - n); }

struct HomeRow {
  const char* what;
  Home home;
  std::string startsIn;  // the prefix below the home whose Levels folder is chosen; "exe" for none
  std::string message = {};
  std::string winePrefix = {};  // below the home; empty for no WINEPREFIX
};

const std::string kCompatData = ".local/share/Steam/steamapps/compatdata";

const HomeRow kHomeRows[] = {
    {"plain ~/.wine", {prefix(".wine", kRecord)}, ".wine"},
    {"second Steam library",
     {prefix(kCompatData + "/220/pfx", kOtherKeys),
      file(".local/share/Steam/steamapps/libraryfolders.vdf",
           steamLibraryFolders(steamLibraryEntry(1, "<home>/Library"))),
      prefix("Library/steamapps/compatdata/1250/pfx", kRecord)},
     "Library/steamapps/compatdata/1250/pfx"},
    {"Flatpak Steam",
     {prefix(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/9/pfx", kRecord)},
     ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/9/pfx"},
    {"Lutris prefix with ~",
     {file(".config/lutris/games/morvane-1700000000.yml", lutrisGameFile("~/Games/morvane")),
      prefix("Games/morvane", kRecord)},
     "Games/morvane"},
    {"Heroic",
     {file(".config/heroic/GamesConfig/Morvane.json", heroicGameConfig("<home>/Games/Heroic/Prefixes/default/Morvane")),
      prefix("Games/Heroic/Prefixes/default/Morvane", kRecord)},
     "Games/Heroic/Prefixes/default/Morvane"},
    {"Bottles", {prefix(".local/share/bottles/bottles/Morvane", kRecord)}, ".local/share/bottles/bottles/Morvane"},
    {"record in the 32-bit view of a 64-bit prefix",
     {prefix(".PlayOnLinux/wineprefix/Morvane", kRecordWin64)},
     ".PlayOnLinux/wineprefix/Morvane"},
    {"two prefixes hold a record: the earlier one",
     {prefix(kCompatData + "/20/pfx", kRecord), prefix(kCompatData + "/100/pfx", kRecord),
      prefix(".local/share/bottles/bottles/Morvane", kRecord)},
     kCompatData + "/100/pfx"},
    {"a record without InstallPath is passed over",
     {prefix(".wine", kKeyWithoutInstallPath), prefix(".local/share/bottles/bottles/Morvane", kRecord)},
     ".local/share/bottles/bottles/Morvane"},
    {"InstallPath of the wrong type decides",
     {prefix(".wine", kWrongType), prefix(".local/share/bottles/bottles/Morvane", kRecord)},
     "exe",
     kInvalidType},
    // Each broken file names a prefix with a record: reading any of them
    // would start the editor there instead.
    {"broken launcher files are passed over",
     {file(".steam/steam/steamapps/libraryfolders.vdf",
           steamLibraryFolders(steamLibraryEntry(1, "<home>/Huge")) + std::string(2 << 20, ' ')),
      prefix("Huge/steamapps/compatdata/1/pfx", kRecord),
      file(".local/share/Steam/steamapps/libraryfolders.vdf",
           "\"libraryfolders\" { \"1\" { \"path\" \"<home>/Unclosed\" }"),
      prefix("Unclosed/steamapps/compatdata/1/pfx", kRecord), fifo(".config/lutris/games/fifo.yml"),
      file(".config/lutris/games/open-quote.yml", lutrisGameFile("\"~/Games/quote")), prefix("Games/quote", kRecord),
      linkAt(".config/heroic/GamesConfig/device.json", "/dev/zero"),
      file(".config/heroic/GamesConfig/cut.json", chopped(heroicGameConfig("<home>/Games/cut"), 3)),
      prefix("Games/cut", kRecord), file(".config/heroic/GamesConfig/deep.json", std::string(500000, '[')),
      prefix(".PlayOnLinux/wineprefix/Morvane", kRecord)},
     ".PlayOnLinux/wineprefix/Morvane"},
    {"WINEPREFIX alone", {prefix(".wine", kRecord), prefix("custom", kOtherKeys)}, "exe", "", "custom"},
};

TEST(StartFolder, TakesTheRecordOfTheFirstPrefixInTheHomeThatHoldsOne) {
  for (const HomeRow& row : kHomeRows) {
    SCOPED_TRACE(row.what);
    const AtHome at(row.home);
    if (!row.winePrefix.empty()) setenv("WINEPREFIX", at.home().below(row.winePrefix).c_str(), 1);

    const StartFolder start = chooseStartFolder();

    const std::filesystem::path expected =
        row.startsIn == "exe" ? ownFolder()
                              : std::filesystem::path(at.home().below(row.startsIn) + "/drive_c/Games/Morvane/Levels");
    EXPECT_TRUE(sameFolder(start.folder, expected)) << start.folder;
    EXPECT_EQ(start.message ? start.message->text : "", row.message);
  }
}

// The record's path with "\Levels" added, mapped onto the prefix's drives:
// an empty path gives the folder Levels at the root, and a relative one lies
// in the executable's folder.
TEST(StartFolder, LevelsFolderOfTheRecordsPath) {
  TempWinePrefix prefix;
  const std::string origin = prefix.prefix();
  const std::string own = prefix.root() + "/editor/";
  EXPECT_EQ(levelsFolderOf("", origin, own), "/Levels");
  EXPECT_EQ(levelsFolderOf("Games\\Morvane", origin, own), own + "Games/Morvane/Levels");
  EXPECT_EQ(levelsFolderOf("C:\\Games", origin, own), origin + "/dosdevices/c:/Games/Levels");
}

// The record is only read: a system.reg the user may read but not write is
// enough, and one the user may not read counts as no record, without a
// message. As root the rule is asked as user "nobody".
TEST(StartFolder, AReadableSystemRegIsEnough) {
  for (const mode_t mode : {mode_t{0444}, mode_t{0}}) {
    SCOPED_TRACE(mode == 0 ? "unreadable" : "read-only");
    TempWinePrefix prefix;
    prefix.writeSystemReg(installPath("\"C:\\\\Games\\\\Morvane\""));
    const std::string levels = prefix.makeFolder(kLevels);
    for (const std::string& folder : {prefix.root(), prefix.prefix(), prefix.prefix() + "/dosdevices", prefix.driveC(),
                                      prefix.driveC() + "/Games", prefix.driveC() + "/Games/Morvane", levels})
      std::filesystem::permissions(folder, std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                   std::filesystem::perm_options::add);
    ASSERT_EQ(chmod(prefix.systemReg().c_str(), mode), 0);

    StartFolder start;
    {
      const AsUserNobody nobody;
      start = chooseStartFolder();
    }
    const bool inLevels = sameFolder(start.folder, levels);
    EXPECT_EQ(inLevels, mode != 0) << start.folder;
    EXPECT_FALSE(start.message.has_value());
  }
}

}  // namespace
