#include "platform/Registry.h"

#include <utility>

#include "platform/Text.h"

namespace mhe {
namespace {

// Value types, numbered as Windows numbers them.
constexpr std::uint32_t kString = 1;            // REG_SZ
constexpr std::uint32_t kExpandableString = 2;  // REG_EXPAND_SZ

}  // namespace

RegistryText RegistryText::invalidDataType(std::string_view name) {
  return {{}, "Invalid data type for '" + std::string(name) + "'"};
}

RegistryText RegistryText::failedToGetData(std::string_view name) {
  return {{}, "Failed to get data for '" + std::string(name) + "'"};
}

RegistryText textOfValue(std::string_view name, std::uint32_t type, std::span<const std::uint8_t> data) {
  if (data.empty()) return {};
  if (type != kString && type != kExpandableString) return RegistryText::invalidDataType(name);
  std::optional<std::string> text = registryText(data);
  if (!text) return RegistryText::failedToGetData(name);
  return {std::move(*text), std::nullopt};
}

}  // namespace mhe
