/*
 * On Linux the machine's registry is read from Wine prefixes. openLocalMachineReadOnly searches
 * the prefixes of this process's HOME and WINEPREFIX for the key and keeps both the key found and
 * the prefix holding it in Open. origin() gives that prefix, and every read looks the value up in
 * the kept key.
 */
#include "platform/Registry.h"

#include <memory>
#include <utility>

#include "gamelocation/WinePrefixes.h"

namespace mhe {

struct RegistryKey::Open {
  explicit Open(PrefixKey found) : key(std::move(found.key)), prefix(std::move(found.prefix)) {}

  WineKey key;
  std::string prefix;
};

RegistryKey::RegistryKey(std::unique_ptr<Open> key) : key_(std::move(key)) {}
RegistryKey::RegistryKey(RegistryKey&&) noexcept = default;
RegistryKey& RegistryKey::operator=(RegistryKey&&) noexcept = default;
RegistryKey::~RegistryKey() = default;

std::optional<RegistryKey> RegistryKey::openLocalMachineReadOnly(std::string_view path,
                                                                 std::span<const std::string_view> valueNames) {
  // Each open makes a fresh search with its own budget, whose time starts here.
  PrefixSearch search(processEnvironment());
  std::optional<PrefixKey> found = findKeyInPrefixes(search, path, valueNames);
  if (!found) return std::nullopt;
  return RegistryKey(std::make_unique<Open>(std::move(*found)));
}

const std::string& RegistryKey::origin() const { return key_->prefix; }

bool RegistryKey::valueExists(std::string_view name) const { return key_->key.findValue(name) != nullptr; }

RegistryText RegistryKey::readString(std::string_view name) const {
  const WineValue* value = key_->key.findValue(name);
  if (value == nullptr) return {};
  // A missing value gives a default RegistryText, while a value that is present but not readable
  // gives a failure naming it.
  if (!value->readable) return RegistryText::failedToGetData(name);
  return textOfValue(name, value->type, value->data);
}

}  // namespace mhe
