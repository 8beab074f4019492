// Read-only keys of HKEY_LOCAL_MACHINE in a Wine prefix, seen as the 32-bit
// game sees them. HKEY_LOCAL_MACHINE is the prefix's system.reg; a readable
// file is enough, nothing is ever written.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/WineRegistry.h"

namespace platform {

// A value that is there but cannot be read as asked. The message is for the
// user: "Invalid data type for 'InstallPath'".
class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RegistryKey {
 public:
  // Opens HKEY_LOCAL_MACHINE\<path> (a path under "Software", ASCII) of the
  // Wine prefix in the folder `prefix` for reading. In a 64-bit prefix the
  // 32-bit view under Software\Wow6432Node comes first, then the key itself.
  // Nothing when neither exists or system.reg cannot be read or is not a
  // registry file.
  static std::optional<RegistryKey> openLocalMachineReadOnly(const std::string& prefix, std::string_view path);

  bool valueExists(std::string_view name) const;

  // The value's text: empty when it is missing or has no data, whatever its
  // type; else a string (REG_SZ, or REG_EXPAND_SZ taken literally) up to its
  // first NUL, in UTF-8. Throws RegistryError "Invalid data type for '<name>'"
  // for any other type, and "Failed to get data for '<name>'" when its data
  // cannot be read.
  std::string readString(std::string_view name) const;

 private:
  explicit RegistryKey(WineKey key) : key_(std::move(key)) {}

  WineKey key_;
};

}  // namespace platform
