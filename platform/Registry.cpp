#include "platform/Registry.h"

#include <utility>

#include "platform/Text.h"

namespace mhe {
namespace {

// Value types, numbered as Windows numbers them.
constexpr std::uint32_t kString = 1;            // REG_SZ
constexpr std::uint32_t kExpandableString = 2;  // REG_EXPAND_SZ

}  // namespace

RegistryText textOfValue(std::uint32_t type, std::span<const std::uint8_t> data) {
  if (data.empty()) return {};
  if (type != kString && type != kExpandableString) return {{}, FileError::InvalidDataType};
  std::optional<std::string> text = registryText(data);
  if (!text) return {{}, FileError::UnreadableData};
  return {std::move(*text), FileError::None};
}

}  // namespace mhe
