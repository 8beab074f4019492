#include "platform/Registry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/Text.h"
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
  explicit Open(WineKey opened) : key(std::move(opened)) {}

  WineKey key;
};

RegistryKey::RegistryKey(std::unique_ptr<Open> key) : key_(std::move(key)) {}
RegistryKey::RegistryKey(RegistryKey&&) noexcept = default;
RegistryKey& RegistryKey::operator=(RegistryKey&&) noexcept = default;
RegistryKey::~RegistryKey() = default;

std::optional<RegistryKey> RegistryKey::openLocalMachineReadOnly(std::string_view path) {
  const std::optional<std::string> prefix = winePrefix();
  if (!prefix) return std::nullopt;
  const std::string view32 = wow64Path(path);
  const std::array<std::string_view, 2> candidates{view32, path};
  std::optional<WineRegistry> machine = readWineRegistry(*prefix + "/system.reg", candidates);
  if (!machine) return std::nullopt;
  // In a 32-bit prefix there is no 32-bit view apart from the key itself.
  const std::size_t first = machine->win64 ? 0 : 1;
  for (std::size_t i = first; i < candidates.size(); ++i) {
    if (machine->keys[i].exists) return RegistryKey(std::make_unique<Open>(std::move(machine->keys[i])));
  }
  return std::nullopt;
}

bool RegistryKey::valueExists(std::string_view name) const { return key_->key.findValue(name) != nullptr; }

std::string RegistryKey::readString(std::string_view name) const {
  const WineValue* value = key_->key.findValue(name);
  if (value == nullptr) return {};
  if (!value->readable) throw RegistryError::failedToGetData(name);
  if (value->data.empty()) return {};
  if (value->type != REG_SZ && value->type != REG_EXPAND_SZ) {
    throw RegistryError::invalidDataType(name);
  }
  std::optional<std::string> text = registryText(value->data);
  if (!text) throw RegistryError::failedToGetData(name);
  return std::move(*text);
}

}  // namespace mhe
