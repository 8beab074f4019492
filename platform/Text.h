// Small text helpers shared by the layers below the front-ends: the case of
// ASCII letters, and code points written as UTF-8 or UTF-16.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mhe {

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
