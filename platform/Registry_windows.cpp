#include "platform/Registry.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/Text.h"
#include "platform/WideText.h"

namespace mhe {
namespace {

bool holdsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// A value's type and data as the system hands them out; the data may grow
// between asking its size and reading it, so the read is tried again.
struct RawValue {
  DWORD type = REG_NONE;
  std::vector<std::uint8_t> data;
};

LSTATUS queryValue(HKEY key, const std::wstring& name, RawValue& value) {
  DWORD size = 0;
  LSTATUS status = RegQueryValueExW(key, name.c_str(), nullptr, &value.type, nullptr, &size);
  while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
    value.data.resize(size);
    status = RegQueryValueExW(key, name.c_str(), nullptr, &value.type, value.data.data(), &size);
    if (status == ERROR_SUCCESS) {
      value.data.resize(size);
      return status;
    }
  }
  return status;
}

}  // namespace

struct RegistryKey::Open {
  explicit Open(HKEY opened) : key(opened) {}
  ~Open() { RegCloseKey(key); }
  Open(const Open&) = delete;
  Open& operator=(const Open&) = delete;

  HKEY key;
};

RegistryKey::RegistryKey(std::unique_ptr<Open> key) : key_(std::move(key)) {}
RegistryKey::RegistryKey(RegistryKey&&) noexcept = default;
RegistryKey& RegistryKey::operator=(RegistryKey&&) noexcept = default;
RegistryKey::~RegistryKey() = default;

// A key that holds none of the values asked for gives way to the other view's
// key that holds one.
std::optional<RegistryKey> RegistryKey::openLocalMachineReadOnly(std::string_view path,
                                                                 std::span<const std::string_view> valueNames) {
  if (holdsNul(path)) return std::nullopt;
  // Reading only: first in the 32-bit view, where a 32-bit game's installer
  // writes its record on 64-bit Windows, then in the 64-bit view.
  const std::wstring widePath = toWide(path);
  std::optional<RegistryKey> withoutValues;
  for (const REGSAM view : {REGSAM{KEY_WOW64_32KEY}, REGSAM{KEY_WOW64_64KEY}}) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, widePath.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) continue;
    RegistryKey opened(std::make_unique<Open>(key));
    if (std::ranges::any_of(valueNames, [&opened](std::string_view name) { return opened.valueExists(name); }))
      return opened;
    if (!withoutValues) withoutValues = std::move(opened);
  }
  return withoutValues;
}

bool RegistryKey::valueExists(std::string_view name) const {
  if (holdsNul(name)) return false;
  return RegQueryValueExW(key_->key, toWide(name).c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

RegistryText RegistryKey::readString(std::string_view name) const {
  if (holdsNul(name)) return {};
  RawValue value;
  const LSTATUS status = queryValue(key_->key, toWide(name), value);
  if (status == ERROR_FILE_NOT_FOUND) return {};
  if (status != ERROR_SUCCESS)
    return {{}, {FileError::UnreadableData, FileError::Source::Windows, static_cast<int>(status)}};
  return textOfValue(value.type, value.data);
}

}  // namespace mhe
