// Wine prefixes made for tests, benchmarks and fuzzers, laid out as Wine lays
// one out: <prefix>/dosdevices/c: links to ../drive_c, and <prefix>/system.reg
// holds the machine's registry in Wine's text form. Plain C++; paths are
// strings as the platform layer takes them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/TempFolder.h"

// The text of a system.reg: Wine's version line, then `body`.
inline std::string systemRegFile(std::string_view body) { return "WINE REGISTRY Version 2\n" + std::string(body); }

// The game's installation record as a system.reg holds it, its InstallPath
// naming `windowsPath`. With `wow64` the key of the 32-bit view in a 64-bit
// prefix, under Wow6432Node (the file then says "#arch=win64").
inline std::string installationRecord(std::string_view windowsPath, bool wow64 = false) {
  std::string escaped;
  for (const char c : windowsPath) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  const std::string key = wow64 ? "Software\\\\Wow6432Node\\\\Skarvel\\\\Morvane" : "Software\\\\Skarvel\\\\Morvane";
  return "\n[" + key + "] 1797151550\n#time=1dd8ade5a62887c\n\"InstallPath\"=\"" + escaped + "\"\n";
}

// A system.reg of about `bytes` as Wine writes one for a 64-bit prefix,
// without the record: blocks of keys with strings, dwords and hex data over
// several lines.
inline std::string systemRegWithoutRecord(std::size_t bytes) {
  std::string text = systemRegFile(";; All keys relative to \\\\Machine\n\n#arch=win64\n\n");
  for (int n = 0; text.size() < bytes; ++n) {
    const std::string number = std::to_string(n);
    switch (n % 3) {
      case 0:
        text += "[Software\\\\Classes\\\\.ext" + number + "] 1797151548\n#time=1dd8ade5a18793a\n" + "@=\"ext" + number +
                "file\"\n\"Content Type\"=\"application/x-ext-" + number + "\"\n\n";
        break;
      case 1:
        text += "[Software\\\\Classes\\\\CLSID\\\\{0000" + number +
                "-0000-0000-C000-000000000046}\\\\InprocServer32] " +
                "1797151548\n#time=1dd8ade5a5ca650\n@=\"C:\\\\windows\\\\system32\\\\ole32.dll\"\n" +
                "\"ThreadingModel\"=\"Both\"\n\n";
        break;
      default:
        text += "[System\\\\CurrentControlSet\\\\Control\\\\Class\\\\Device" + number + "] 1797151548\n" +
                "#time=1dd8ade5a62887c\n\"Index\"=dword:0000002a\n\"Data\"=hex:00,01,02,03,04,05,06,07,08,09,0a,\\\n" +
                "  0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,\\\n" +
                "  24,25,26,27,28,29,2a,2b,2c,2d,2e,2f\n\n";
        break;
    }
  }
  return text;
}

// Makes a Wine prefix at `folder` (and the folders above it): dosdevices/c:
// linked to drive_c, and system.reg holding `systemReg` unless that is empty.
inline void makeWinePrefix(const std::filesystem::path& folder, const std::string& systemReg = {}) {
  std::filesystem::create_directories(folder / "dosdevices");
  std::filesystem::create_directories(folder / "drive_c");
  std::filesystem::create_directory_symlink("../drive_c", folder / "dosdevices" / "c:");
  if (!systemReg.empty()) writeBytes(folder / "system.reg", systemReg);
}

// A Wine prefix in a fresh temporary folder, named by WINEPREFIX while it
// lives: <root>/prefix.
class TempWinePrefix {
 public:
  TempWinePrefix() {
    makeWinePrefix(folder_ / "prefix");
    setenv("WINEPREFIX", prefix().c_str(), 1);
  }
  ~TempWinePrefix() { unsetenv("WINEPREFIX"); }
  TempWinePrefix(const TempWinePrefix&) = delete;
  TempWinePrefix& operator=(const TempWinePrefix&) = delete;

  std::string root() const { return utf8((folder_ / "prefix").parent_path()); }
  std::string prefix() const { return utf8(folder_ / "prefix"); }
  std::string driveC() const { return prefix() + "/drive_c"; }
  std::string systemReg() const { return prefix() + "/system.reg"; }

  // Writes system.reg: Wine's version line, then `body`.
  void writeSystemReg(std::string_view body) const { writeBytes(systemReg(), systemRegFile(body)); }

  // Makes a folder below drive_c ("Games/Morvane/Levels") and returns its path.
  std::string makeFolder(std::string_view below) const {
    const std::string folder = driveC() + "/" + std::string(below);
    std::filesystem::create_directories(folder);
    return folder;
  }

 private:
  TempFolder folder_;
};
