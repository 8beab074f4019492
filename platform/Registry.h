// The registry: what a value's data says as text, and on Windows read-only
// keys of HKEY_LOCAL_MACHINE in the system registry, in the 32-bit view the
// 32-bit game sees first, then in the 64-bit view, the first that holds one
// of the values asked for. Nothing is ever written. (Under Wine the registry
// is in a prefix's files: see gamelocation/.)
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/FileError.h"

namespace mhe {

// What reading a value as text gave: its text, or why it cannot be read.
struct RegistryText {
  std::string text;                   // when there is no error
  FileError error = FileError::None;  // InvalidDataType or UnreadableData
};

// A value of the given type and data (as the registry hands them out) read
// as text: empty when there is no data, whatever the type; else a string
// (REG_SZ, or REG_EXPAND_SZ taken literally) up to its first NUL, in UTF-8.
// InvalidDataType for any other type, UnreadableData when the data is no
// UTF-16 text.
RegistryText textOfValue(std::uint32_t type, std::span<const std::uint8_t> data);

#ifdef _WIN32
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

  bool valueExists(std::string_view name) const;

  // The value's text: empty when it is missing; else as textOfValue reads
  // its type and data, and UnreadableData when its data cannot be read.
  RegistryText readString(std::string_view name) const;

 private:
  struct Open;  // the open key
  explicit RegistryKey(std::unique_ptr<Open> key);

  std::unique_ptr<Open> key_;
};
#endif

}  // namespace mhe
