#include "gamelocation/LauncherFiles.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/Text.h"

namespace mhe {
namespace {

// --- KeyValues (VDF) -------------------------------------------------------

enum class VdfKind { Text, Open, Close, End };

struct VdfToken {
  VdfKind kind;
  std::string text;  // of a Text token
};

// Splits KeyValues text into strings (quoted or bare) and braces.
class VdfTokens {
 public:
  explicit VdfTokens(std::string_view text) : text_(text) {}

  // The next token; nothing for a string left open at the end of the text.
  std::optional<VdfToken> next() {
    skipSpacesAndComments();
    if (pos_ == text_.size()) return VdfToken{VdfKind::End, {}};
    const char c = text_[pos_];
    if (c == '{' || c == '}') {
      ++pos_;
      return VdfToken{c == '{' ? VdfKind::Open : VdfKind::Close, {}};
    }
    return c == '"' ? quoted() : bare();
  }

 private:
  void skipSpacesAndComments() {
    for (;;) {
      while (pos_ < text_.size() && isAsciiSpace(text_[pos_])) ++pos_;
      if (!text_.substr(pos_).starts_with("//")) return;
      pos_ = std::min(text_.find('\n', pos_), text_.size());
    }
  }

  static char escaped(char c) {
    if (c == 'n') return '\n';
    if (c == 't') return '\t';
    return c;  // \\ and \" as well as any other
  }

  std::optional<VdfToken> quoted() {
    std::string text;
    for (std::size_t i = pos_ + 1; i < text_.size(); ++i) {
      char c = text_[i];
      if (c == '"') {
        pos_ = i + 1;
        return VdfToken{VdfKind::Text, std::move(text)};
      }
      if (c == '\\' && i + 1 < text_.size()) c = escaped(text_[++i]);
      text += c;
    }
    return std::nullopt;
  }

  VdfToken bare() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !isAsciiSpace(text_[pos_]) && text_[pos_] != '"' && text_[pos_] != '{' &&
           text_[pos_] != '}') {
      ++pos_;
    }
    return VdfToken{VdfKind::Text, std::string(text_.substr(start, pos_ - start))};
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// --- YAML ------------------------------------------------------------------

// A line of YAML: how many spaces indent it, and its text after them without
// trailing white space.
struct YamlLine {
  std::size_t indent;
  std::string_view text;
};

std::vector<YamlLine> yamlLines(std::string_view yaml) {
  std::vector<YamlLine> lines;
  while (!yaml.empty()) {
    const std::size_t end = std::min(yaml.find('\n'), yaml.size());
    std::string_view line = yaml.substr(0, end);
    yaml.remove_prefix(std::min(end + 1, yaml.size()));
    const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
    lines.push_back({indent, trimmed(line.substr(indent))});
  }
  return lines;
}

bool isBlankOrComment(std::string_view text) { return text.empty() || text.front() == '#'; }

// What follows "key:" on a line that starts with that key; nothing for a line
// that starts otherwise.
std::optional<std::string_view> valueOfKey(std::string_view text, std::string_view key) {
  if (!text.starts_with(key)) return std::nullopt;
  std::string_view rest = text.substr(key.size());
  if (!rest.starts_with(':')) return std::nullopt;
  rest.remove_prefix(1);
  if (!rest.empty() && !isAsciiSpace(rest.front())) return std::nullopt;  // "key:x" is a plain scalar
  return trimmed(rest);
}

struct YamlEscape {
  char letter;
  std::string_view text;  // in UTF-8
};

// The escapes of a double-quoted scalar that stand for one character; "\0"
// is not among them, as no path holds a NUL.
constexpr std::array<YamlEscape, 17> kYamlEscapes{{
    {'a', "\a"},
    {'b', "\b"},
    {'t', "\t"},
    {'\t', "\t"},
    {'n', "\n"},
    {'v', "\v"},
    {'f', "\f"},
    {'r', "\r"},
    {'e', "\x1b"},
    {' ', " "},
    {'"', "\""},
    {'/', "/"},
    {'\\', "\\"},
    {'N', "\xc2\x85"},
    {'_', "\xc2\xa0"},
    {'L', "\xe2\x80\xa8"},
    {'P', "\xe2\x80\xa9"},
}};

// How many hex digits follow the escapes \x, \u and \U; 0 for other letters.
std::size_t hexDigitsOfEscape(char letter) {
  switch (letter) {
    case 'x': return 2;
    case 'u': return 4;
    case 'U': return 8;
    default: return 0;
  }
}

std::optional<std::uint32_t> hexNumber(std::string_view digits) {
  std::uint32_t value = 0;
  for (const char c : digits) {
    if (!isHexDigit(c)) return std::nullopt;
    value = value * 16 + hexDigitValue(c);
  }
  return value;
}

bool isCharacter(std::uint32_t code) { return code != 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff); }

// After the closing quote: nothing, or a comment.
bool endsQuotedScalar(std::string_view rest) {
  const std::string_view after = trimmed(rest);
  return after.empty() || after.front() == '#';
}

// In every form, the line breaks between the lines of a scalar (here '\n',
// the lines already trimmed) fold into a space.
std::optional<std::string> singleQuoted(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'') {
      if (i + 1 < text.size() && text[i + 1] == '\'') {  // '' stands for '
        out += '\'';
        ++i;
        continue;
      }
      if (!endsQuotedScalar(text.substr(i + 1))) return std::nullopt;
      return out;
    }
    out += text[i] == '\n' ? ' ' : text[i];
  }
  return std::nullopt;
}

std::optional<std::string> doubleQuoted(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      if (!endsQuotedScalar(text.substr(i + 1))) return std::nullopt;
      return out;
    }
    if (c != '\\') {
      out += c == '\n' ? ' ' : c;
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    const char letter = text[i];
    if (letter == '\n') continue;  // an escaped line break joins the lines
    const auto* escape = std::find_if(kYamlEscapes.begin(), kYamlEscapes.end(),
                                      [letter](const YamlEscape& e) { return e.letter == letter; });
    if (escape != kYamlEscapes.end()) {
      out += escape->text;
      continue;
    }
    const std::size_t digits = hexDigitsOfEscape(letter);
    if (digits == 0 || text.size() - (i + 1) < digits) return std::nullopt;
    const std::optional<std::uint32_t> code = hexNumber(text.substr(i + 1, digits));
    if (!code || !isCharacter(*code)) return std::nullopt;
    appendUtf8(static_cast<char32_t>(*code), out);
    i += digits;
  }
  return std::nullopt;
}

// A plain scalar ends at a comment: a '#' after white space. Nothing for null
// and for text that starts with a character YAML reserves for other forms.
std::optional<std::string> plainScalar(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '#' && (i == 0 || isAsciiSpace(text[i - 1]))) break;
    out += text[i] == '\n' ? ' ' : text[i];
  }
  const std::string value(trimmed(out));
  if (value.empty() || value == "~" || value == "null" || value == "Null" || value == "NULL") return std::nullopt;
  if (std::string_view("[]{},&*!|>%@`").find(value.front()) != std::string_view::npos) return std::nullopt;
  return value;
}

std::optional<std::string> yamlScalar(std::string_view text) {
  if (text.starts_with('\'')) return singleQuoted(text.substr(1));
  if (text.starts_with('"')) return doubleQuoted(text.substr(1));
  return plainScalar(text);
}

// Walks KeyValues text, calling found (when there is one) with the value of
// each "path" key; false where the text is not well-formed.
bool walkKeyValues(std::string_view vdf, const std::function<void(const std::string&)>* found) {
  VdfTokens tokens(vdf);
  std::size_t depth = 0;  // of the braces around the next key
  for (;;) {
    const std::optional<VdfToken> key = tokens.next();
    if (!key) return false;
    if (key->kind == VdfKind::End) return depth == 0;
    if (key->kind == VdfKind::Close) {
      if (depth == 0) return false;
      --depth;
      continue;
    }
    if (key->kind != VdfKind::Text) return false;
    const std::optional<VdfToken> value = tokens.next();
    if (!value) return false;
    if (value->kind == VdfKind::Open) {
      ++depth;
    } else if (value->kind != VdfKind::Text) {
      return false;
    } else if (found != nullptr && equalsIgnoringAsciiCase(key->text, "path")) {
      (*found)(value->text);
    }
  }
}

// --- JSON --------------------------------------------------------------------

// Heroic's settings nest a few levels deep. A text nested deeper than this is
// none of its files, and is passed over before it is parsed: the parser takes
// a second over a megabyte of '['.
constexpr std::size_t kMaxJsonDepth = 64;

// The text's arrays and objects nest no deeper than maxDepth (brackets in
// strings left out).
bool nestsWithin(std::string_view json, std::size_t maxDepth) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      if (c == '\\') ++i;  // the escaped character
      inString = c != '"';
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

}  // namespace

void forEachSteamLibraryPath(std::string_view vdf, const std::function<void(const std::string& path)>& found) {
  if (walkKeyValues(vdf, nullptr)) walkKeyValues(vdf, &found);
}

std::optional<std::string> lutrisPrefix(std::string_view yaml) {
  const std::vector<YamlLine> lines = yamlLines(yaml);
  auto line = std::find_if(lines.begin(), lines.end(), [](const YamlLine& l) {
    const std::optional<std::string_view> value = valueOfKey(l.text, "game");
    return l.indent == 0 && value && isBlankOrComment(*value);
  });
  if (line == lines.end()) return std::nullopt;

  // The section's entries share the indentation of its first one.
  std::optional<std::size_t> entryIndent;
  for (++line; line != lines.end(); ++line) {
    if (isBlankOrComment(line->text)) continue;
    if (line->indent == 0) break;  // the next top-level key
    if (!entryIndent) entryIndent = line->indent;
    if (line->indent != *entryIndent) continue;  // within another entry
    const std::optional<std::string_view> value = valueOfKey(line->text, "prefix");
    if (!value) continue;
    std::string scalar(*value);
    for (auto more = line + 1; more != lines.end() && more->indent > *entryIndent && !more->text.empty(); ++more) {
      scalar += '\n';
      scalar += more->text;
    }
    return yamlScalar(scalar);
  }
  return std::nullopt;
}

std::vector<std::string> heroicWinePrefixes(std::string_view json) {
  if (!nestsWithin(json, kMaxJsonDepth)) return {};
  const nlohmann::json settings = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  std::vector<std::string> prefixes;
  if (!settings.is_object()) return prefixes;  // also when the text is not JSON
  for (const auto& game : settings) {
    if (!game.is_object()) continue;
    const auto prefix = game.find("winePrefix");
    if (prefix != game.end() && prefix->is_string()) prefixes.push_back(prefix->get<std::string>());
  }
  return prefixes;
}

}  // namespace mhe
