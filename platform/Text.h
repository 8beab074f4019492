// Small text helpers shared by the layers below the front-ends: character
// classes of the C locale, the case of ASCII letters, and code points written
// as UTF-8 or UTF-16.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mhe {

// Space, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// The value of a hex digit (isHexDigit).
constexpr unsigned hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return static_cast<unsigned>(c - 'A' + 10);
}

// The text without the ASCII spaces at its start, or at both ends.
constexpr std::string_view trimmedStart(std::string_view text) {
  while (!text.empty() && isAsciiSpace(text.front())) text.remove_prefix(1);
  return text;
}
constexpr std::string_view trimmed(std::string_view text) {
  text = trimmedStart(text);
  while (!text.empty() && isAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

template <typename Char>
constexpr Char lowerAscii(Char c) {
  return (c >= Char('A') && c <= Char('Z')) ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

// True when a and b differ at most in the case of ASCII letters; letters
// outside ASCII must match exactly, as Windows compares names. (The
// iterator form, for the C++ library of the web build, which has no
// std::ranges::equal.)
template <typename Char>
constexpr bool equalsIgnoringAsciiCase(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](Char x, Char y) { return lowerAscii(x) == lowerAscii(y); });
}

inline bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return equalsIgnoringAsciiCase<char>(a, b);
}

// Append one code point (at most 0x10FFFF, not a surrogate).
void appendUtf8(char32_t code, std::string& out);
void appendUtf16(char32_t code, std::u16string& out);

// The text of a registry string's data (UTF-16LE) up to its first NUL, in
// UTF-8. Nothing when that text is not whole UTF-16: a lone byte at the end or
// a lone surrogate.
std::optional<std::string> registryText(std::span<const std::uint8_t> data);

}  // namespace mhe
