// The game's installation record as the 32-bit game sees it in the Wine
// prefix: which key is opened, and what reading a value as text gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/Messages.h"
#include "gamelocation/InstallRecord.h"
#include "tests/support/TempWinePrefix.h"

using namespace mhe;

namespace {

constexpr std::string_view kMorvane = "Software\\Skarvel\\Morvane";

// What reading "InstallPath" as text gives, as one line.
std::string readInstallPath() {
  const std::optional<InstallRecord> record = readInstallRecord(kMorvane, "InstallPath");
  if (!record) return "none";
  if (record->value.error != FileError::None) return "error: " + reasonText(record->value.error, "InstallPath");
  return "text: " + record->value.text;
}

}  // namespace

TEST(InstallRecord, ReadsInstallPath) {
  struct Case {
    const char* name;
    std::string body;
    std::string expected;
  };
  const std::string key = "[Software\\\\Skarvel\\\\Morvane] 1\n";
  const std::string key32 = "[Software\\\\Wow6432Node\\\\Skarvel\\\\Morvane] 1\n";
  const std::string win64 = "#arch=win64\n\n";
  const std::string invalidType = "error: Invalid data type for 'InstallPath'";
  const std::string failedData = "error: Failed to get data for 'InstallPath'";
  std::vector<Case> cases = {
      {"key missing", "[Software\\\\Skarvel] 1\n\"InstallPath\"=\"C:\\\\G\"\n", "none"},
      {"value missing", key + "\"Install\"=\"C:\\\\G\"\n", "none"},
  };
  const auto row = [&](const char* name, const std::string& value, const std::string& expected) {
    cases.push_back({name, key + "\"InstallPath\"=" + value + "\n", expected});
  };

  row("string", "\"C:\\\\Games\\\\Morvane\"", "text: C:\\Games\\Morvane");
  row("expandable string taken literally", "str(2):\"%ProgramFiles%\\\\Morvane\"", "text: %ProgramFiles%\\Morvane");
  row("empty string", "\"\"", "text: ");
  row("text ends at the first NUL", "\"C:\\\\G\\0ames\"", "text: C:\\G");
  row("non-ASCII in UTF-8", "\"C:\\\\Caf\\xe9\"", "text: C:\\Caf\xc3\xa9");
  row("string as hex(1) without closing NUL", "hex(1):43,00,3a,00", "text: C:");
  row("NUL before an odd byte", "hex(1):43,00,00,00,41", "text: C");

  // No data gives empty text whatever the type.
  row("hex(1) with no data", "hex(1):", "text: ");
  row("binary with no data", "hex:", "text: ");
  row("dword-typed with no data", "hex(4):", "text: ");

  row("dword", "dword:00000001", invalidType);
  row("multi-string", "str(7):\"C:\\\\G\\0\"", invalidType);
  row("binary", "hex:43,00", invalidType);

  row("half a character", "hex(1):43,00,41", failedData);
  row("lone surrogate", "hex(1):00,d8,41,00,00,00", failedData);
  row("broken hex(1) string", "hex(1):43,00,zz", failedData);
  row("cut-off continuation", "hex(1):43,00,\\", failedData);
  row("string without closing quote", "\"C:\\\\Games", failedData);

  // The 32-bit view of a 64-bit prefix comes first.
  cases.push_back({"win64: 32-bit view first",
                   win64 + key + "\"InstallPath\"=\"C:\\\\64\"\n\n" + key32 + "\"InstallPath\"=\"C:\\\\32\"\n",
                   "text: C:\\32"});
  cases.push_back(
      {"win64: key itself when no 32-bit view", win64 + key + "\"InstallPath\"=\"C:\\\\64\"\n", "text: C:\\64"});
  cases.push_back({"win64: 32-bit view without the value, the key itself read",
                   win64 + key + "\"InstallPath\"=\"C:\\\\64\"\n\n" + key32 + "\"Other\"=\"x\"\n", "text: C:\\64"});
  cases.push_back({"win64: neither view with the value",
                   win64 + key + "\"Other\"=\"y\"\n\n" + key32 + "\"Other\"=\"x\"\n", "none"});
  cases.push_back({"win32: no 32-bit view apart from the key",
                   key32 + "\"InstallPath\"=\"C:\\\\32\"\n\n" + key + "\"InstallPath\"=\"C:\\\\G\"\n", "text: C:\\G"});
  cases.push_back({"win32: only under Wow6432Node", key32 + "\"InstallPath\"=\"C:\\\\32\"\n", "none"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempWinePrefix prefix;
    prefix.writeSystemReg(c.body);
    EXPECT_EQ(readInstallPath(), c.expected);
    // A path in the record names the drives of the prefix it was read from.
    const std::optional<InstallRecord> record = readInstallRecord(kMorvane, "InstallPath");
    if (record) {
      EXPECT_EQ(record->origin, std::filesystem::canonical(prefix.prefix()).string());
    }
  }
}

TEST(InstallRecord, UnusableSystemRegHoldsNone) {
  TempWinePrefix prefix;
  EXPECT_EQ(readInstallPath(), "none");  // none at all
  writeBytes(prefix.systemReg(),
             "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Skarvel\\Morvane]\n\"InstallPath\"=\"C:\\\\G\"\n");
  EXPECT_EQ(readInstallPath(), "none");  // another format
  ASSERT_TRUE(std::filesystem::remove(prefix.systemReg()));
  ASSERT_TRUE(std::filesystem::create_directory(prefix.systemReg()));
  EXPECT_EQ(readInstallPath(), "none");  // a folder in its place
}
