// The start folder: the executable's folder, or the game's Levels folder when
// the installation record in a small Wine prefix names one that exists. The
// rule only reads, so it is asked here and its answer checked; nothing
// changes the current directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <iterator>
#include <string>

#include "editor/StartFolder.h"
#include "tests/support/AsUserNobody.h"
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
