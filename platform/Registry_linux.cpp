#include "platform/Registry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/Text.h"
#include "platform/WinePrefixes.h"
#include "platform/WineRegistry.h"

namespace mhe {
namespace {

constexpr std::string_view kSoftware = "Software\\";
constexpr std::string_view kSoftware32 = "Software\\Wow6432Node\\";

// Where a 32-bit program's view of a key under Software lies in a 64-bit
// prefix: "Software\Skarvel\Morvane" is "Software\Wow6432Node\Skarvel\Morvane".
std::string wow64Path(std::string_view path) {
  if (!path.starts_with(kSoftware)) return std::string(path);
  return std::string(kSoftware32) + std::string(path.substr(kSoftware.size()));
}

}  // namespace

struct RegistryKey::Open {
  Open(WineKey openKey, std::string fromPrefix) : key(std::move(openKey)), prefix(std::move(fromPrefix)) {}

  WineKey key;
  std::string prefix;
};

RegistryKey::RegistryKey(std::unique_ptr<Open> key) : key_(std::move(key)) {}
RegistryKey::RegistryKey(RegistryKey&&) noexcept = default;
RegistryKey& RegistryKey::operator=(RegistryKey&&) noexcept = default;
RegistryKey::~RegistryKey() = default;

namespace {

// The key in one prefix's system.reg; nothing when it is not there or the
// file cannot be read. In a 32-bit prefix there is no 32-bit view apart from
// the key itself.
std::optional<WineKey> keyInPrefix(const std::string& prefix, std::string_view path,
                                   std::span<const std::string_view> valueNames) {
  const std::string view32 = wow64Path(path);
  const std::array<std::string_view, 2> candidates{view32, path};
  const std::string systemReg = prefix + "/system.reg";
  if (!mightHoldKeys(systemReg, candidates)) return std::nullopt;
  std::optional<WineRegistry> machine = readWineRegistry(systemReg, candidates, valueNames);
  if (!machine) return std::nullopt;
  for (std::size_t i = machine->win64 ? 0 : 1; i < candidates.size(); ++i) {
    if (machine->keys[i].exists) return std::move(machine->keys[i]);
  }
  return std::nullopt;
}

bool holdsAny(const WineKey& key, std::span<const std::string_view> valueNames) {
  return std::ranges::any_of(valueNames, [&key](std::string_view name) { return key.findValue(name) != nullptr; });
}

}  // namespace

// The first prefix whose key holds a value asked for decides; failing that,
// the first that has the key at all, so that one prefix alone behaves as it
// always did.
std::optional<RegistryKey> RegistryKey::openLocalMachineReadOnly(std::string_view path,
                                                                 std::span<const std::string_view> valueNames) {
  std::unique_ptr<Open> firstWithoutValue;
  for (const std::string& prefix : winePrefixes(processEnvironment())) {
    std::optional<WineKey> key = keyInPrefix(prefix, path, valueNames);
    if (!key) continue;
    if (holdsAny(*key, valueNames)) return RegistryKey(std::make_unique<Open>(std::move(*key), prefix));
    if (!firstWithoutValue) firstWithoutValue = std::make_unique<Open>(std::move(*key), prefix);
  }
  if (firstWithoutValue) return RegistryKey(std::move(firstWithoutValue));
  return std::nullopt;
}

const std::string& RegistryKey::origin() const { return key_->prefix; }

bool RegistryKey::valueExists(std::string_view name) const { return key_->key.findValue(name) != nullptr; }

RegistryText RegistryKey::readString(std::string_view name) const {
  const WineValue* value = key_->key.findValue(name);
  if (value == nullptr) return {};
  if (!value->readable) return RegistryText::failedToGetData(name);
  return textOfValue(name, value->type, value->data);
}

}  // namespace mhe
