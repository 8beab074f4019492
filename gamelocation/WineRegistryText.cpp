#include "gamelocation/WineRegistryText.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/Text.h"

namespace mhe {
namespace {

bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }

// The control characters of the one-letter escapes (\a \b \e \f \n \r \t \v).
std::optional<char16_t> controlEscape(char letter) {
  switch (letter) {
    case 'a': return u'\a';
    case 'b': return u'\b';
    case 'e': return char16_t{0x1b};
    case 'f': return u'\f';
    case 'n': return u'\n';
    case 'r': return u'\r';
    case 't': return u'\t';
    case 'v': return u'\v';
    default: return std::nullopt;
  }
}

// How many bytes follow a UTF-8 lead byte (0x80-0xff); 0 for a byte that
// starts no sequence.
int utf8Following(unsigned char lead) {
  if (lead >= 0xc2 && lead <= 0xdf) return 1;
  if (lead >= 0xe0 && lead <= 0xef) return 2;
  if (lead >= 0xf0 && lead <= 0xf4) return 3;
  return 0;
}

constexpr std::array<unsigned, 4> kUtf8LeadMask{0x7f, 0x1f, 0x0f, 0x07};
constexpr std::array<std::uint32_t, 4> kUtf8Minimum{0x0, 0x80, 0x800, 0x10000};

// Appends the character that starts at text[i]: a byte below 0x80 or a UTF-8
// sequence. An invalid sequence adds nothing. Returns where the next
// character starts.
std::size_t appendCharacter(std::string_view text, std::size_t i, std::u16string& out) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) {
    out += lead;
    return i;
  }
  const int following = utf8Following(lead);
  if (following == 0) return i;
  std::uint32_t code = lead & kUtf8LeadMask[static_cast<std::size_t>(following)];
  for (int n = 0; n < following; ++n) {
    const unsigned next = i < text.size() ? static_cast<unsigned char>(text[i]) ^ 0x80u : 0x80u;
    if (next >= 0x40) return i;
    code = (code << 6) | next;
    ++i;
  }
  if (code >= kUtf8Minimum[static_cast<std::size_t>(following)] && code <= 0x10ffff) {
    appendUtf16(static_cast<char32_t>(code), out);
  }
  return i;
}

// A key path as it stands in the file when none of its names needs an escape:
// names joined by an escaped '\', in lower case. Nothing for a path that
// holds anything else.
std::optional<std::string> plainKeyText(std::string_view path) {
  std::string text;
  for (const char c : path) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' ||
                       c == '_' || c == '-' || c == '.';
    if (c == '\\') {
      text += "\\\\";
    } else if (plain) {
      text += lowerAscii(c);
    } else {
      return std::nullopt;
    }
  }
  return text;
}

}  // namespace

std::optional<std::u16string> parseEscaped(std::string_view& text, char end) {
  std::u16string out;
  out.reserve(text.size());  // never more characters than bytes
  std::size_t i = 0;
  const auto digitAt = [&](std::size_t k, bool (*isDigit)(char)) { return k < text.size() && isDigit(text[k]); };
  while (i < text.size() && text[i] != end) {
    if (text[i] == '\\') {
      ++i;
      if (i == text.size()) return std::nullopt;
      const char escaped = text[i];
      if (const auto control = controlEscape(escaped)) {
        out += *control;
        ++i;
        continue;
      }
      if (escaped == 'x') {
        ++i;
        if (!digitAt(i, isHexDigit)) {
          out += u'x';
          continue;
        }
        unsigned code = 0;
        for (int n = 0; n < 4 && digitAt(i, isHexDigit); ++n) code = code * 16 + hexDigitValue(text[i++]);
        out += static_cast<char16_t>(code);
        continue;
      }
      if (isOctalDigit(escaped)) {
        unsigned code = 0;
        for (int n = 0; n < 3 && digitAt(i, isOctalDigit); ++n) {
          code = code * 8 + static_cast<unsigned>(text[i++] - '0');
        }
        out += static_cast<char16_t>(code);
        continue;
      }
    }
    i = appendCharacter(text, i, out);
  }
  if (i == text.size()) return std::nullopt;
  text.remove_prefix(i + 1);
  return out;
}

std::size_t readHexNumber(std::string_view text, std::size_t i, unsigned& value) {
  if (text[i] == '0' && i + 2 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') && isHexDigit(text[i + 2])) {
    i += 2;
  }
  value = 0;
  for (; i < text.size() && isHexDigit(text[i]); ++i)
    value = value > 0xff ? 0x100 : value * 16 + hexDigitValue(text[i]);
  if (value > 0xff) value = 0x100;
  return i;
}

std::optional<std::vector<std::u16string>> keyNames(std::u16string_view path) {
  std::vector<std::u16string> names;
  if (path.empty() || path.front() == u'\0') return names;
  if (path.front() == u'\\') return std::nullopt;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t stop = path.find(u'\\', start);
    if (stop == std::u16string_view::npos) stop = path.size();
    if (stop > start) names.emplace_back(path.substr(start, stop - start));
    start = stop + 1;
  }
  return names;
}

bool startsWithNames(const std::vector<std::u16string>& names, const std::vector<std::u16string>& prefix) {
  if (names.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (!equalsIgnoringAsciiCase<char16_t>(names[i], prefix[i])) return false;
  }
  return true;
}

KeyTextFilter::KeyTextFilter(std::span<const std::string_view> keyPaths) {
  for (const std::string_view path : keyPaths) asked_.push_back(plainKeyText(path));
  // The text every asked path starts with; empty when a path has no plain text.
  if (asked_.empty() || !asked_.front()) return;
  shared_ = *asked_.front();
  for (const std::optional<std::string>& asked : asked_) {
    if (!asked) {
      shared_.clear();
      return;
    }
    shared_.resize(matching(*asked, 0, shared_));
  }
}

std::size_t KeyTextFilter::longestText() const {
  std::size_t longest = 0;
  for (const std::optional<std::string>& asked : asked_) longest = std::max(longest, asked ? asked->size() : 0);
  return longest + 1;
}

}  // namespace mhe
