// A reader for Wine's registry files (system.reg, user.reg), the text form in
// which Wine keeps a branch of the registry:
//
//   WINE REGISTRY Version 2
//   ;; All keys relative to \\Machine
//   #arch=win64
//
//   [Software\\Skarvel\\Morvane] 1700000000
//   #time=1d9f1c0a4b5e6f0
//   "InstallPath"="C:\\Games\\Morvane"
//   "Count"=dword:0000002a
//   "Blob"=hex:00,01,02,\    (the list goes on in the next line)
//     03,04
//
// Names and strings carry escapes (\\ \" \n \x00e9 \101 ...). Key and value
// names are compared without regard to the case of ASCII letters. The reader
// follows what Wine itself does when it loads such a file, line by line; a line
// Wine skips is skipped here too. Only the lines before the first key and
// those of the asked keys are read so: the key lines that start asked keys
// are found by a quick scan for their names as Wine writes them, passing
// over every other key's lines unread (see KeyLineFinder).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gamelocation/SearchBudget.h"

namespace mhe {

// Value types, numbered as Windows numbers them.
inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;
inline constexpr std::uint32_t REG_MULTI_SZ = 7;

// One value as Windows would hand it out: strings are UTF-16LE with their
// closing NUL, a dword is four bytes, little-endian.
struct WineValue {
  std::u16string name;  // empty for the key's default value ("@=")
  std::uint32_t type = REG_NONE;
  std::vector<std::uint8_t> data;
  // False when the value's line names it but its data cannot be read (a
  // broken string or hex list, a continuation cut off by the end of the
  // file); type and data then mean nothing.
  bool readable = true;
};

// One of the keys a caller asked for.
struct WineKey {
  bool exists = false;            // the file holds the key or a key below it
  std::vector<WineValue> values;  // those of the asked names that it holds

  // The value of that name (ASCII), or nullptr when the key has none.
  const WineValue* findValue(std::string_view name) const;
};

// What a registry file holds of the keys a caller asked for.
struct WineRegistry {
  bool win64 = false;         // the file says "#arch=win64"
  std::vector<WineKey> keys;  // one per asked key path, in the order asked
};

// A system.reg holds some megabytes, and Wine keeps all of it in memory while
// the prefix runs; 64 MiB is far above any real one. A longer file or text
// is no registry file, so that start-up never waits for a file of gigabytes.
inline constexpr std::uint64_t kMaxRegistryFileBytes = std::uint64_t{64} << 20;

// Reads a registry file's text, keeping of the keys at keyPaths the values
// named in valueNames (ASCII; "" is the default value). Key paths are ASCII,
// relative to the file's root, with '\' between names
// ("Software\Skarvel\Morvane"). Nothing when the text is not a Wine registry
// file (its first line is not the version line, or it names an architecture
// other than win32 or win64) or cannot be read.
//
// What the reader keeps stays small however large the text: a value too long
// to hold the longest Windows path (32,767 UTF-16 units) counts as missing.
std::optional<WineRegistry> parseWineRegistry(std::string_view text, std::span<const std::string_view> keyPaths,
                                              std::span<const std::string_view> valueNames);

// The same for a file, opened for reading only without blocking, its bytes
// taken from a search's budget when there is one. Nothing also when the file
// cannot be opened or read, is not a regular file (a FIFO, a device, a
// folder), is larger than kMaxRegistryFileBytes, or the budget runs out
// before the end.
std::optional<WineRegistry> readWineRegistry(const std::string& filePath, std::span<const std::string_view> keyPaths,
                                             std::span<const std::string_view> valueNames, SearchBudget& budget);
std::optional<WineRegistry> readWineRegistry(const std::string& filePath, std::span<const std::string_view> keyPaths,
                                             std::span<const std::string_view> valueNames);

}  // namespace mhe
