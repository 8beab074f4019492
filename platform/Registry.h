// Read-only keys of HKEY_LOCAL_MACHINE as the 32-bit game sees them. On
// Windows that is the system registry's 32-bit view. On Linux, where the game
// runs under Wine, it is the system.reg of a Wine prefix, of which a readable
// file is enough: $WINEPREFIX when it is set, else the first of the prefixes
// that plain Wine and the game launchers keep (see platform/WinePrefixes.h)
// whose key holds one of the values asked for. Nothing is ever written.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mhe {

// A value that is there but cannot be read as asked. The message is for the
// user: "Invalid data type for 'InstallPath'".
class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  static RegistryError invalidDataType(std::string_view name) {
    return RegistryError("Invalid data type for '" + std::string(name) + "'");
  }
  static RegistryError failedToGetData(std::string_view name) {
    return RegistryError("Failed to get data for '" + std::string(name) + "'");
  }
};

class RegistryKey {
 public:
  // Opens HKEY_LOCAL_MACHINE\<path> (a path under "Software", ASCII) for
  // reading the values named in valueNames (other values may go unseen), in
  // the 32-bit view: under Software\Wow6432Node where the system is 64-bit,
  // falling back to the key itself on Linux. Nothing when the key cannot be
  // opened.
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
  // first NUL, in UTF-8. Throws RegistryError::invalidDataType for any other
  // type, and RegistryError::failedToGetData when its data cannot be read.
  std::string readString(std::string_view name) const;

 private:
  struct Open;  // the platform's open key
  explicit RegistryKey(std::unique_ptr<Open> key);

  std::unique_ptr<Open> key_;
};

}  // namespace mhe
