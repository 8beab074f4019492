#include "platform/Text.h"

namespace mhe {
namespace {

bool isHighSurrogate(std::uint32_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool isLowSurrogate(std::uint32_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

}  // namespace

void appendUtf8(char32_t code, std::string& out) {
  const auto byte = [&out](char32_t bits) { out += static_cast<char>(bits); };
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

void appendUtf16(char32_t code, std::u16string& out) {
  if (code <= 0xffff) {
    out += static_cast<char16_t>(code);
    return;
  }
  code -= 0x10000;
  out += static_cast<char16_t>(0xd800 | (code >> 10));
  out += static_cast<char16_t>(0xdc00 | (code & 0x3ff));
}

std::optional<std::string> registryText(std::span<const std::uint8_t> data) {
  std::string text;
  const auto unitAt = [&data](std::size_t i) { return static_cast<std::uint32_t>(data[i] | (data[i + 1] << 8)); };
  std::size_t i = 0;
  while (i + 1 < data.size()) {
    const std::uint32_t unit = unitAt(i);
    i += 2;
    if (unit == 0) return text;
    if (isLowSurrogate(unit)) return std::nullopt;
    if (!isHighSurrogate(unit)) {
      appendUtf8(static_cast<char32_t>(unit), text);
      continue;
    }
    if (i + 1 >= data.size() || !isLowSurrogate(unitAt(i))) return std::nullopt;
    appendUtf8(static_cast<char32_t>(0x10000 + ((unit - 0xd800) << 10) + (unitAt(i) - 0xdc00)), text);
    i += 2;
  }
  if (i < data.size()) return std::nullopt;  // half a character at the end
  return text;
}

}  // namespace mhe
