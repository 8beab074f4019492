// The installation record read from the real registry: the 32-bit view
// first, then the 64-bit view, value types and the texts of the two errors.
// The values are written by the system's own reg.exe (under Wine, Wine's)
// into a key of the test's own, so the game's real record is never touched.
#include <array>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "editor/Messages.h"
#include "platform/Registry.h"
#include "platform/WideText.h"

using namespace mhe;

namespace {

// The keys of this run, under HKEY_LOCAL_MACHINE: one for each case.
const std::wstring kTestKeys = L"Software\\MorvaneHdrEdtTests\\" + std::to_wstring(GetCurrentProcessId());

std::wstring caseKey(std::size_t number) { return kTestKeys + L"\\" + std::to_wstring(number); }

// Runs reg.exe with arguments; its exit code, or -1 when it cannot be run.
int runReg(const std::wstring& arguments) {
  std::wstring commandLine = L"reg.exe " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &startup, &process)) {
    return -1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

// One value written with reg add into one view of the registry.
struct RegAdd {
  const wchar_t* view;  // L"32" or L"64"
  const wchar_t* name;
  const wchar_t* type;
  std::wstring data;
};

bool regAdd(const std::wstring& key, const RegAdd& value) {
  return runReg(L"add \"HKLM\\" + key + L"\" /v " + value.name + L" /t " + value.type + L" /d \"" + value.data +
                L"\" /f /reg:" + value.view) == 0;
}

void removeTestKeys() {
  for (const wchar_t* view : {L"32", L"64"}) runReg(L"delete \"HKLM\\" + kTestKeys + L"\" /f /reg:" + view);
}

const std::array<std::string_view, 1> kValueNames{"InstallPath"};

// What opening the key and reading "InstallPath" as text gives, as one line.
std::string readInstallPath(const std::wstring& keyPath) {
  const std::optional<RegistryKey> key = RegistryKey::openLocalMachineReadOnly(toUtf8(keyPath), kValueNames);
  if (!key) return "no key";
  if (!key->valueExists("InstallPath")) return "no value";
  const RegistryText read = key->readString("InstallPath");
  if (read.error != FileError::None) return "error: " + reasonText(read.error, "InstallPath");
  return "text: " + read.text;
}

class RegistryWindows : public testing::Test {
 protected:
  static void TearDownTestSuite() { removeTestKeys(); }
};

TEST_F(RegistryWindows, ReadsInstallPath) {
  struct Case {
    const char* what;
    std::vector<RegAdd> values;
    std::string expected;
  };
  const std::string invalidType = "error: Invalid data type for 'InstallPath'";
  const Case cases[] = {
      {"string", {{L"32", L"InstallPath", L"REG_SZ", L"C:\\Games\\Morvane"}}, "text: C:\\Games\\Morvane"},
      {"both views: the 32-bit one is read",
       {{L"64", L"InstallPath", L"REG_SZ", L"C:\\64"}, {L"32", L"InstallPath", L"REG_SZ", L"C:\\32"}},
       "text: C:\\32"},
      {"only in the 64-bit view: read there", {{L"64", L"InstallPath", L"REG_SZ", L"C:\\64"}}, "text: C:\\64"},
      {"the 32-bit key without the value: the 64-bit one is read",
       {{L"64", L"InstallPath", L"REG_SZ", L"C:\\64"}, {L"32", L"Other", L"REG_SZ", L"x"}},
       "text: C:\\64"},
      {"neither key holds the value", {{L"64", L"Other", L"REG_SZ", L"x"}, {L"32", L"Other", L"REG_SZ", L"y"}},
       "no value"},
      {"expandable string taken literally",
       {{L"32", L"InstallPath", L"REG_EXPAND_SZ", L"%ProgramFiles%\\Morvane"}},
       "text: %ProgramFiles%\\Morvane"},
      {"empty string", {{L"32", L"InstallPath", L"REG_SZ", L""}}, "text: "},
      {"outside ASCII, in UTF-8",
       {{L"32", L"InstallPath", L"REG_SZ", L"C:\\Caf\u00E9\\\u6C34"}},
       "text: C:\\Caf\xC3\xA9\\\xE6\xB0\xB4"},
      {"binary with no data", {{L"32", L"InstallPath", L"REG_BINARY", L""}}, "text: "},
      {"dword", {{L"32", L"InstallPath", L"REG_DWORD", L"1"}}, invalidType},
      {"multi-string", {{L"32", L"InstallPath", L"REG_MULTI_SZ", L"C:\\G"}}, invalidType},
      {"binary", {{L"32", L"InstallPath", L"REG_BINARY", L"4300"}}, invalidType},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    for (const RegAdd& value : cases[i].values) ASSERT_TRUE(regAdd(caseKey(i), value));
    EXPECT_EQ(readInstallPath(caseKey(i)), cases[i].expected);
  }
}

// String data as stored, which reg.exe cannot write: the text ends at the
// first NUL; a lone byte at the end or a lone surrogate cannot be read.
TEST_F(RegistryWindows, StringDataAsStored) {
  struct Case {
    const char* what;
    std::vector<BYTE> data;
    std::string expected;
  };
  const std::string failedData = "error: Failed to get data for 'InstallPath'";
  const Case cases[] = {
      {"text ends at the first NUL", {'C', 0, ':', 0, 0, 0, 'x', 0}, "text: C:"},
      {"without a closing NUL", {'C', 0, ':', 0}, "text: C:"},
      {"half a character", {'C', 0, 'A'}, failedData},
      {"lone surrogate", {0x00, 0xD8, 'A', 0, 0, 0}, failedData},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const std::wstring keyPath = caseKey(100 + i);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_32KEY,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const LSTATUS set =
        RegSetValueExW(key, L"InstallPath", 0, REG_SZ, c.data.data(), static_cast<DWORD>(c.data.size()));
    RegCloseKey(key);
    ASSERT_EQ(set, ERROR_SUCCESS);
    EXPECT_EQ(readInstallPath(keyPath), c.expected);
  }
}

}  // namespace
