#include "platform/Registry.h"

#include <array>
#include <cstdint>
#include <span>

namespace platform {
namespace {

constexpr std::string_view kSoftware = "Software\\";
constexpr std::string_view kSoftware32 = "Software\\Wow6432Node\\";

std::string errorText(std::string_view what, std::string_view name) {
  return std::string(what) + " '" + std::string(name) + "'";
}

// Where a 32-bit program's view of a key under Software lies in a 64-bit
// prefix: "Software\Skarvel\Morvane" is "Software\Wow6432Node\Skarvel\Morvane".
std::string wow64Path(std::string_view path) {
  if (!path.starts_with(kSoftware)) return std::string(path);
  return std::string(kSoftware32) + std::string(path.substr(kSoftware.size()));
}

void appendUtf8(std::uint32_t code, std::string& out) {
  const auto byte = [&out](std::uint32_t bits) { out += static_cast<char>(bits); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xc0 | (code >> 6));
    byte(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    byte(0xe0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3f));
    byte(0x80 | (code & 0x3f));
  } else {
    byte(0xf0 | (code >> 18));
    byte(0x80 | ((code >> 12) & 0x3f));
    byte(0x80 | ((code >> 6) & 0x3f));
    byte(0x80 | (code & 0x3f));
  }
}

bool isHighSurrogate(std::uint32_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool isLowSurrogate(std::uint32_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

// The text of string data (UTF-16LE) up to its first NUL, in UTF-8. Nothing
// when that text is not whole UTF-16: a lone byte or a lone surrogate.
std::optional<std::string> textOf(std::span<const std::uint8_t> data) {
  std::string text;
  const auto unitAt = [&data](std::size_t i) { return static_cast<std::uint32_t>(data[i] | (data[i + 1] << 8)); };
  std::size_t i = 0;
  while (i + 1 < data.size()) {
    const std::uint32_t unit = unitAt(i);
    i += 2;
    if (unit == 0) return text;
    if (isLowSurrogate(unit)) return std::nullopt;
    if (!isHighSurrogate(unit)) {
      appendUtf8(unit, text);
      continue;
    }
    if (i + 1 >= data.size() || !isLowSurrogate(unitAt(i))) return std::nullopt;
    appendUtf8(0x10000 + ((unit - 0xd800) << 10) + (unitAt(i) - 0xdc00), text);
    i += 2;
  }
  if (i < data.size()) return std::nullopt;  // half a character at the end
  return text;
}

}  // namespace

std::optional<RegistryKey> RegistryKey::openLocalMachineReadOnly(const std::string& prefix, std::string_view path) {
  const std::string view32 = wow64Path(path);
  const std::array<std::string_view, 2> candidates{view32, path};
  std::optional<WineRegistry> machine = readWineRegistry(prefix + "/system.reg", candidates);
  if (!machine) return std::nullopt;
  // In a 32-bit prefix there is no 32-bit view apart from the key itself.
  const std::size_t first = machine->win64 ? 0 : 1;
  for (std::size_t i = first; i < candidates.size(); ++i) {
    if (machine->keys[i].exists) return RegistryKey(std::move(machine->keys[i]));
  }
  return std::nullopt;
}

bool RegistryKey::valueExists(std::string_view name) const { return key_.findValue(name) != nullptr; }

std::string RegistryKey::readString(std::string_view name) const {
  const WineValue* value = key_.findValue(name);
  if (value == nullptr) return {};
  if (!value->readable) throw RegistryError(errorText("Failed to get data for", name));
  if (value->data.empty()) return {};
  if (value->type != REG_SZ && value->type != REG_EXPAND_SZ) {
    throw RegistryError(errorText("Invalid data type for", name));
  }
  std::optional<std::string> text = textOf(value->data);
  if (!text) throw RegistryError(errorText("Failed to get data for", name));
  return std::move(*text);
}

}  // namespace platform
