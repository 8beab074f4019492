#include "cli/FileNames.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "platform/Text.h"

namespace mhe {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// The length of the well-formed UTF-8 sequence at the start of text (no
// overlong form, no surrogate, at most U+10FFFF), and its code point; a
// length of 0 when the first byte starts none.
struct Sequence {
  std::size_t length;
  char32_t code;
};

Sequence sequenceAt(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  if (first < 0x80) return {1, first};
  const std::size_t length = first >= 0xF8 ? 0 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 0;
  if (length == 0 || length > text.size()) return {0, 0};
  char32_t code = first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {0, 0};
    code = code << 6 | (byte(i) & 0x3F);
  }
  constexpr std::array<char32_t, 5> kSmallest{0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, 0};
  return {length, code};
}

// Characters that steer the terminal (C0, DEL, C1) or reorder or hide what
// follows them on the line: the marks and embeddings of bidirectional text.
bool isControl(char32_t code) {
  constexpr std::array<std::pair<char32_t, char32_t>, 6> kControls{
      {{0x00, 0x1F}, {0x7F, 0x9F}, {0x061C, 0x061C}, {0x200E, 0x200F}, {0x202A, 0x202E}, {0x2066, 0x2069}}};
  return std::ranges::any_of(kControls, [&](const auto& range) { return code >= range.first && code <= range.second; });
}

// A backslash begins an escape, so one in a name is escaped too; on Windows
// it separates folders and no name holds one.
#ifdef _WIN32
constexpr bool kEscapeBackslash = false;
#else
constexpr bool kEscapeBackslash = true;
#endif

bool isPlainAscii(char c) { return c >= 0x20 && c < 0x7F && !(kEscapeBackslash && c == '\\'); }

void appendHexByte(std::string& text, std::string_view prefix, unsigned char byte) {
  text += prefix;
  text += kHexDigits[byte >> 4];
  text += kHexDigits[byte & 0xF];
}

// Calls each(sequence) for every well-formed sequence of text and each({0,
// 0}) with the byte for every byte outside one.
template <typename Each>
void forEachSequence(std::string_view text, Each each) {
  for (std::size_t i = 0; i < text.size();) {
    const Sequence sequence = sequenceAt(text.substr(i));
    const std::size_t length = std::max<std::size_t>(sequence.length, 1);
    each(sequence, text.substr(i, length));
    i += length;
  }
}

}  // namespace

std::string shownName(std::string_view name) {
  std::string shown;
  appendShownName(shown, name);
  return shown;
}

void appendShownName(std::string& shown, std::string_view name) {
  if (std::ranges::all_of(name, isPlainAscii)) {
    shown += name;
    return;
  }
  forEachSequence(name, [&](const Sequence& sequence, std::string_view bytes) {
    if (kEscapeBackslash && bytes == "\\") {
      shown += "\\\\";
    } else if (sequence.length != 0 && !isControl(sequence.code)) {
      shown += bytes;
    } else if (bytes == "\n" || bytes == "\t" || bytes == "\r") {
      shown += bytes == "\n" ? "\\n" : bytes == "\t" ? "\\t" : "\\r";
    } else {
      for (const char byte : bytes) appendHexByte(shown, "\\x", static_cast<unsigned char>(byte));
    }
  });
}

bool isUtf8(std::string_view text) {
  if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return true;
  bool wellFormed = true;
  forEachSequence(text, [&](const Sequence& sequence, std::string_view) { wellFormed &= sequence.length != 0; });
  return wellFormed;
}

void appendJsonString(std::string& json, std::string_view text) {
  // Runs of ASCII that JSON takes as it is go in whole: show writes many.
  const auto special = [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80 || c == '"' || c == '\\';
  };
  json += '"';
  while (!text.empty()) {
    const std::size_t plain = static_cast<std::size_t>(std::ranges::find_if(text, special) - text.begin());
    json += text.substr(0, plain);
    text.remove_prefix(plain);
    if (text.empty()) break;
    const Sequence sequence = sequenceAt(text);
    const std::string_view bytes = text.substr(0, std::max<std::size_t>(sequence.length, 1));
    text.remove_prefix(bytes.size());
    if (sequence.length == 0) {
      json += kReplacement;
    } else if (sequence.code == '"' || sequence.code == '\\') {
      (json += '\\') += bytes;
    } else if (sequence.code == '\n' || sequence.code == '\t' || sequence.code == '\r') {
      json += sequence.code == '\n' ? "\\n" : sequence.code == '\t' ? "\\t" : "\\r";
    } else if (sequence.code < 0x20) {
      appendHexByte(json, "\\u00", static_cast<unsigned char>(sequence.code));
    } else {
      json += bytes;
    }
  }
  json += '"';
}

std::string replacingNonUtf8(std::string_view text) {
  std::string replaced;
  forEachSequence(text, [&](const Sequence& sequence, std::string_view bytes) {
    replaced += sequence.length == 0 ? kReplacement : bytes;
  });
  return replaced;
}

std::string toBase64(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t j = 0; j < 3; ++j)
      group = group << 8 | (j < count ? static_cast<unsigned char>(bytes[i + j]) : 0u);
    for (std::size_t j = 0; j < 4; ++j) text += j <= count ? kBase64Digits[group >> (18 - 6 * j) & 0x3F] : '=';
  }
  return text;
}

std::optional<std::string> fromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const std::string_view quad = text.substr(i, 4);
    const bool last = i + 4 == text.size();
    const std::size_t padding = last ? quad.size() - quad.find_last_not_of('=') - 1 : 0;
    if (padding > 2) return std::nullopt;
    std::uint32_t group = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const std::size_t digit = j < 4 - padding ? kBase64Digits.find(quad[j]) : 0;
      if (digit == std::string_view::npos) return std::nullopt;
      group = group << 6 | static_cast<std::uint32_t>(digit);
    }
    const std::size_t count = 3 - padding;
    // The bits below the last byte must be zero, so that every byte string
    // has one spelling.
    if ((group & ((1u << (8 * padding)) - 1)) != 0) return std::nullopt;
    for (std::size_t j = 0; j < count; ++j) bytes += static_cast<char>(group >> (16 - 8 * j) & 0xFF);
  }
  return bytes;
}

}  // namespace mhe
