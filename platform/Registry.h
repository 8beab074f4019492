// Read-only keys of HKEY_LOCAL_MACHINE, in the 32-bit view the 32-bit game
// sees first, then in the 64-bit view, the first that holds one of the
// values asked for. On Windows that is the system
// registry. On Linux, where the game runs under Wine, it is the system.reg of
// a Wine prefix, of which a readable file is enough: $WINEPREFIX when it is
// set, else the first of the prefixes that plain Wine and the game launchers
// keep (see gamelocation/WinePrefixes.h) whose key holds one of the values asked
// for. Nothing is ever written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mhe {

// What reading a value as text gave: its text, or why it cannot be read, in
// a message for the user ("Invalid data type for 'InstallPath'").
struct RegistryText {
  std::string text;                  // when there is no error
  std::optional<std::string> error;  // the message

  // The two errors.
  static RegistryText invalidDataType(std::string_view name);
  static RegistryText failedToGetData(std::string_view name);
};

// A value of the given type and data (as the registry hands them out) read
// as text, by the rules of RegistryKey::readString.
RegistryText textOfValue(std::string_view name, std::uint32_t type, std::span<const std::uint8_t> data);

class RegistryKey {
 public:
  // Opens HKEY_LOCAL_MACHINE\<path> (a path under "Software", ASCII) for
  // reading the values named in valueNames (other values may go unseen): in
  // the 32-bit view (under Software\Wow6432Node where the system is 64-bit)
  // when the key there holds one of them, else in the 64-bit view (the key
  // itself) when that one does, else in the first view that has the key.
  // Nothing when the key cannot be opened in either.
  static std::optional<RegistryKey> openLocalMachineReadOnly(std::string_view path,
                                                             std::span<const std::string_view> valueNames);

  RegistryKey(RegistryKey&&) noexcept;
  RegistryKey& operator=(RegistryKey&&) noexcept;
  ~RegistryKey();

  // Where the key was read: on Linux the folder of its Wine prefix, whose
  // drives a path stored in the key names (see localPathOf); empty on Windows.
  const std::string& origin() const;

  bool valueExists(std::string_view name) const;

  // The value's text: empty when it is missing or has no data, whatever its
  // type; else a string (REG_SZ, or REG_EXPAND_SZ taken literally) up to its
  // first NUL, in UTF-8. The error "Invalid data type for '<name>'" for any
  // other type, and "Failed to get data for '<name>'" when its data cannot be
  // read.
  RegistryText readString(std::string_view name) const;

 private:
  struct Open;  // the platform's open key
  explicit RegistryKey(std::unique_ptr<Open> key);

  std::unique_ptr<Open> key_;
};

}  // namespace mhe
