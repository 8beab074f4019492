#include "platform/WineRegistry.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/Text.h"
#include "platform/SmallFile.h"

namespace mhe {
namespace {

constexpr std::string_view kVersionLine = "WINE REGISTRY Version 2";
constexpr std::string_view kArchOption = "#arch=";

// Character classes of the C locale; the file's bytes above 0x7f are UTF-8.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
unsigned hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return static_cast<unsigned>(c - 'A' + 10);
}

std::string_view skipSpaces(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  return text.substr(i);
}

bool sameName(std::u16string_view a, std::u16string_view b) { return equalsIgnoringAsciiCase(a, b); }

std::u16string widen(std::string_view ascii) {
  std::u16string wide;
  for (const char c : ascii) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
  return wide;
}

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

// Decodes an escaped name or string up to the first unescaped `end`, and
// moves `text` past that `end`. Nothing when `end` is missing. "\x" takes up
// to four hex digits, "\0".."\7" up to three octal digits, any other escaped
// character stands for itself.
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

// Reads a hex number at text[i], a hex digit, as strtoul(..., 16) reads it:
// an optional "0x" before more digits, then every digit. A value above 0xff
// is kept as 0x100. Returns where the number ends. (strtoul itself was most
// of the time spent on a large registry file.)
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

// Where parseEscaped would find the first unescaped `end`, found without
// decoding; npos when there is none. The character after a '\' is never the
// end, and neither are the digits of "\x" and octal escapes or the bytes that
// continue a UTF-8 sequence, as `end` is ASCII punctuation.
std::size_t findUnescapedEnd(std::string_view text, char end) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == end) {
      return i;
    }
  }
  return std::string_view::npos;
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

// The names of a key path: runs of '\' separate them. Nothing when the path
// starts with '\'. An empty path (or one starting with a NUL) is the root.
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
    if (!sameName(names[i], prefix[i])) return false;
  }
  return true;
}

void appendUtf16le(std::u16string_view units, std::vector<std::uint8_t>& data) {
  for (const char16_t unit : units) {
    data.push_back(static_cast<std::uint8_t>(unit & 0xff));
    data.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
}

// How a value's data is written after its type tag.
enum class DataForm { String, Hex, Dword };

struct DataTag {
  std::string_view tag;
  std::uint32_t type;
  DataForm form;
};

// "hex(N):" is not among them: it carries its type in the tag.
constexpr std::array<DataTag, 6> kDataTags{{
    {"\"", REG_SZ, DataForm::String},
    {"str:\"", REG_SZ, DataForm::String},
    {"str(2):\"", REG_EXPAND_SZ, DataForm::String},
    {"str(7):\"", REG_MULTI_SZ, DataForm::String},
    {"hex:", REG_BINARY, DataForm::Hex},
    {"dword:", REG_DWORD, DataForm::Dword},
}};

// Tells from a key line's text, before decoding, whether the key might be
// one of the asked keys or lie below one; most key lines of a large file need
// not be decoded. Text that differs from every asked path at a plain ASCII
// character cannot be; where an escape or a byte above 0x7f stands, only
// decoding can tell.
class KeyTextFilter {
 public:
  explicit KeyTextFilter(std::span<const std::string_view> keyPaths) {
    for (const std::string_view path : keyPaths) asked_.push_back(plainKeyText(path));
    shared_ = sharedStart();
  }

  // text: the key line after its '['. The start all asked paths share is
  // compared once.
  bool mightBeAsked(std::string_view text) const {
    const std::size_t shared = matching(text, 0, shared_);
    if (shared < shared_.size()) return undecided(text, shared);
    for (const std::optional<std::string>& asked : asked_) {
      if (!asked) return true;
      const std::size_t i = matching(text, shared, *asked);
      if (i == asked->size() || undecided(text, i)) return true;
    }
    return false;
  }

  // How much of a key line's text mightBeAsked looks at, at most.
  std::size_t longestText() const {
    std::size_t longest = 0;
    for (const std::optional<std::string>& asked : asked_) longest = std::max(longest, asked ? asked->size() : 0);
    return longest + 1;
  }

 private:
  // How far text, from `from`, matches `asked`, without regard to the case
  // of ASCII letters.
  static std::size_t matching(std::string_view text, std::size_t from, std::string_view asked) {
    std::size_t i = from;
    while (i < asked.size() && i < text.size() && lowerAscii(text[i]) == asked[i]) ++i;
    return i;
  }

  // Where text stops matching at `at`, an escape or a byte above 0x7f leaves
  // it to decoding to tell.
  static bool undecided(std::string_view text, std::size_t at) {
    return at < text.size() && (text[at] == '\\' || static_cast<unsigned char>(text[at]) >= 0x80);
  }

  // The text every asked path starts with; empty when a path has no plain text.
  std::string sharedStart() const {
    if (asked_.empty() || !asked_.front()) return {};
    std::string shared = *asked_.front();
    for (const std::optional<std::string>& asked : asked_) {
      if (!asked) return {};
      shared.resize(matching(*asked, 0, shared));
    }
    return shared;
  }

  std::vector<std::optional<std::string>> asked_;  // each path as plainKeyText gives it
  std::string shared_;                             // the start they all share
};

// How much of the file is read at once.
constexpr std::size_t kBlockBytes = 256 * 1024;

// How much of a file is read at most. A prefix's system.reg holds some
// megabytes, and Wine keeps all of it in memory while the prefix runs;
// 256 MiB is far above any real one and still reads in a fraction of a
// second. A longer file is no registry file, so start-up never waits for a
// file of gigabytes.
constexpr std::uint64_t kMaxFileBytes = 256 * 1024 * 1024;

// The longest path Windows knows and the longest name it gives a value, in
// UTF-16 units; the file writes a unit in at most six bytes ("\xNNNN").
constexpr std::size_t kLongestPath = 32767;
constexpr std::size_t kLongestValueName = 16383;
constexpr std::size_t kLongestEscape = 6;

// The data of a value that holds a path: the path in UTF-16 and a closing NUL.
constexpr std::size_t kMaxValueBytes = (kLongestPath + 1) * 2;

// The longest line that holds such a value under the longest name, every
// unit escaped: "name"=str(2):"path" and a CR. Of a longer line only this
// much is kept.
constexpr std::size_t kMaxLineBytes = (kLongestValueName + kLongestPath) * kLongestEscape + 16;

// The bytes of a registry file, a block at a time: an empty block at the
// end, nothing when reading fails.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::optional<std::string_view> nextBlock() = 0;
};

// Text that is already in memory.
class TextSource final : public ByteSource {
 public:
  explicit TextSource(std::string_view text) : rest_(text) {}

  std::optional<std::string_view> nextBlock() override {
    const std::string_view block = rest_.substr(0, kBlockBytes);
    rest_.remove_prefix(block.size());
    return block;
  }

 private:
  std::string_view rest_;
};

// A file open for reading.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(int fd) : fd_(fd), buffer_(kBlockBytes) {}

  std::optional<std::string_view> nextBlock() override {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return std::nullopt;
      return std::string_view(buffer_.data(), static_cast<std::size_t>(got));
    }
  }

 private:
  int fd_;
  std::vector<char> buffer_;
};

// Reads the lines of a registry file as Wine does: without their line end
// ("\n" or "\r\n"), and ending at a NUL byte. Of a line longer than
// kMaxLineBytes only the start is kept, and the line is marked cut; the rest
// is skipped unread. Reading fails past kMaxFileBytes.
class LineReader {
 public:
  explicit LineReader(ByteSource& source) : source_(source) {}

  bool next(std::string& line) {
    line.clear();
    cut_ = false;
    bool tookBytes = false;  // a last line without a line end still counts
    bool whole = true;       // the line so far is all kept: no NUL, not cut
    for (;;) {
      if (block_.empty() && !refill()) return tookBytes && !failed_;
      const auto* newline = static_cast<const char*>(std::memchr(block_.data(), '\n', block_.size()));
      const std::size_t length = newline != nullptr ? static_cast<std::size_t>(newline - block_.data()) : block_.size();
      if (whole) whole = keep(block_.substr(0, length), line);
      tookBytes = tookBytes || length > 0;
      block_.remove_prefix(newline != nullptr ? length + 1 : length);
      if (newline != nullptr) {
        if (whole && line.ends_with('\r')) line.pop_back();
        return true;
      }
    }
  }

  bool failed() const { return failed_; }

  // The last line was longer than kMaxLineBytes.
  bool cut() const { return cut_; }

 private:
  // The next block; false at the end of the file or when reading fails.
  bool refill() {
    const std::optional<std::string_view> block = source_.nextBlock();
    bytesRead_ += block ? block->size() : 0;
    failed_ = !block || bytesRead_ > kMaxFileBytes;
    block_ = failed_ ? std::string_view() : *block;
    return !block_.empty();
  }

  // Appends bytes of the line up to its first NUL, as far as the line stays
  // within kMaxLineBytes. False when a NUL ended the line or it was cut.
  bool keep(std::string_view bytes, std::string& line) {
    const auto* nul = static_cast<const char*>(std::memchr(bytes.data(), '\0', bytes.size()));
    if (nul != nullptr) bytes = bytes.substr(0, static_cast<std::size_t>(nul - bytes.data()));
    const std::size_t room = kMaxLineBytes - line.size();
    cut_ = bytes.size() > room;
    line.append(bytes.substr(0, room));
    return nul == nullptr && !cut_;
  }

  ByteSource& source_;
  std::string_view block_;  // what is left of the block read last
  std::uint64_t bytesRead_ = 0;
  bool failed_ = false;
  bool cut_ = false;
};

// Finds the key lines of a registry file without reading it line by line: a
// '[' where a line starts, after spaces, and the text after it. Whatever
// the loader reads as a key line is found here too (a line it takes as the
// continuation of a hex list may be found as well).
class KeyLineScanner {
 public:
  KeyLineScanner(ByteSource& source, std::size_t textBytes) : source_(source), textBytes_(textBytes) {}

  // Calls found(text) with the start of each key line's text after its '[',
  // at most textBytes bytes of it, until found returns true. False when
  // found never did or reading failed.
  template <typename Found>
  bool any(Found found) {
    bool lineStart = true;  // only spaces since the last line end
    std::string text;       // a key line's text that a block boundary cut
    bool collecting = false;
    std::uint64_t bytesRead = 0;
    for (;;) {
      const std::optional<std::string_view> next = source_.nextBlock();
      if (!next || next->empty()) return false;
      bytesRead += next->size();
      if (bytesRead > kMaxFileBytes) return false;
      const std::string_view block = *next;
      if (collecting) {
        collecting = collect(block, text);
        if (!collecting && found(std::string_view(text))) return true;
      }
      // Key lines are found by their '[', far rarer than line ends.
      for (std::size_t at = block.find('['); at != std::string_view::npos; at = block.find('[', at + 1)) {
        if (!startsLine(block, at, lineStart)) continue;
        const std::string_view rest = block.substr(at + 1);
        const std::string_view whole = rest.substr(0, std::min(rest.find('\n'), textBytes_));
        if (whole.size() == textBytes_ || whole.size() < rest.size()) {
          if (found(whole)) return true;  // the text lies within this block
          continue;
        }
        text.clear();
        collecting = collect(rest, text);
        if (!collecting && found(std::string_view(text))) return true;
      }
      lineStart = startsLine(block, block.size(), lineStart);
    }
  }

 private:
  // Only spaces stand between the last line end before `at` and `at`;
  // lineStart tells whether that held at the block's start.
  static bool startsLine(std::string_view block, std::size_t at, bool lineStart) {
    while (at > 0 && block[at - 1] != '\n' && isSpace(block[at - 1])) --at;
    return at == 0 ? lineStart : block[at - 1] == '\n';
  }

  // Adds to text the bytes of bytes up to the line end, as far as textBytes
  // allows; true when the line goes on past bytes and more is wanted.
  bool collect(std::string_view bytes, std::string& text) const {
    const std::size_t lineEnd = std::min(bytes.find('\n'), bytes.size());
    const std::size_t wanted = textBytes_ - text.size();
    text.append(bytes.substr(0, std::min(lineEnd, wanted)));
    return lineEnd == bytes.size() && text.size() < textBytes_;
  }

  ByteSource& source_;
  std::size_t textBytes_;
};

// Loads one registry file, keeping only the asked values of the asked keys.
// Every text view it parses runs to the end of the current line, so
// view.data() is the NUL-terminated tail of that line, as strtoul needs.
class Loader {
 public:
  Loader(ByteSource& source, std::span<const std::string_view> keyPaths, std::span<const std::string_view> valueNames)
      : lines_(source), keyFilter_(keyPaths) {
    for (const std::string_view path : keyPaths) {
      asked_.push_back(keyNames(widen(path)).value_or(std::vector<std::u16string>{}));
    }
    for (const std::string_view name : valueNames) askedValues_.push_back(widen(name));
    registry_.keys.resize(asked_.size());
  }

  std::optional<WineRegistry> load() {
    if (!lines_.next(line_) || line_ != kVersionLine) return std::nullopt;
    while (lines_.next(line_)) {
      const std::string_view text = skipSpaces(line_);
      if (text.empty()) continue;
      switch (text.front()) {
        case '[': loadKey(text.substr(1)); break;
        case '@':
        case '"':
          if (inKey_) loadValue(text);  // a value before any key belongs nowhere
          break;
        case '#':
          if (!inKey_ && !loadGlobalOption(text)) return std::nullopt;
          break;         // options of a key (#time, #class, #link) mean nothing here
        default: break;  // ';' comments and lines Wine does not recognise
      }
    }
    if (lines_.failed()) return std::nullopt;
    return std::move(registry_);
  }

 private:
  // "[name] timestamp": starts a key. After a malformed key line the values
  // up to the next key line belong to no key.
  void loadKey(std::string_view text) {
    inKey_ = false;
    current_.clear();
    if (!keyFilter_.mightBeAsked(text)) {
      inKey_ = findUnescapedEnd(text, ']') != std::string_view::npos;
      return;
    }
    const std::optional<std::u16string> path = parseEscaped(text, ']');
    if (!path) return;
    const std::optional<std::vector<std::u16string>> names = keyNames(*path);
    if (!names) return;
    inKey_ = true;
    for (std::size_t i = 0; i < asked_.size(); ++i) {
      if (!startsWithNames(*names, asked_[i])) continue;
      registry_.keys[i].exists = true;
      if (names->size() == asked_[i].size()) current_.push_back(i);
    }
  }

  // "#arch=win32" or "#arch=win64" before the first key; false for an
  // architecture Wine does not know, or one that contradicts an earlier line.
  bool loadGlobalOption(std::string_view text) {
    if (!text.starts_with(kArchOption)) return true;
    const std::string_view arch = text.substr(kArchOption.size());
    if (arch != "win32" && arch != "win64") return false;
    if (arch_ && *arch_ != arch) return false;
    arch_ = std::string(arch);
    registry_.win64 = arch == "win64";
    return true;
  }

  // "name"=data or @=data. A line whose name is malformed or has no '=' holds
  // no value at all; one whose data is malformed holds an unreadable value.
  // A value too long to hold a path (its line cut, or its data over
  // kMaxValueBytes) holds nothing: an earlier value of its name is dropped.
  void loadValue(std::string_view text) {
    if (current_.empty()) {
      skipValue(text);
      return;
    }
    WineValue value;
    const bool isDefault = text.front() == '@';
    text.remove_prefix(1);
    if (!isDefault) {
      std::optional<std::u16string> name = parseEscaped(text, '"');
      if (!name) return;
      value.name = std::move(*name);
    }
    text = skipSpaces(text);
    if (!text.starts_with('=')) return;
    text = skipSpaces(text.substr(1));
    if (current_.empty() || !isAskedValue(value.name)) {
      // Nobody asked for this value; only a hex list matters, as it may take
      // the next lines with it. Its bytes are not kept.
      if (text.starts_with("hex")) parseData(text, value, 0);
      return;
    }
    value.readable = parseData(text, value, kMaxValueBytes + 1);
    if (lines_.cut() || value.data.size() > kMaxValueBytes) {
      drop(value.name);
      return;
    }
    if (!value.readable) {
      value.type = REG_NONE;
      value.data.clear();
    }
    store(std::move(value));
  }

  // A value of a key nobody asked for: only a hex list matters, as it may
  // take the next lines with it. Neither its name nor its bytes are kept.
  void skipValue(std::string_view text) {
    const bool isDefault = text.front() == '@';
    text.remove_prefix(1);
    if (!isDefault) {
      const std::size_t nameEnd = findUnescapedEnd(text, '"');
      if (nameEnd == std::string_view::npos) return;
      text.remove_prefix(nameEnd + 1);
    }
    text = skipSpaces(text);
    if (!text.starts_with('=')) return;
    text = skipSpaces(text.substr(1));
    WineValue ignored;
    if (text.starts_with("hex")) parseData(text, ignored, 0);
  }

  bool isAskedValue(std::u16string_view name) const {
    for (const std::u16string& asked : askedValues_) {
      if (sameName(asked, name)) return true;
    }
    return false;
  }

  // Parses the data after the '='; of a hex list it keeps the first
  // `keepBytes` bytes.
  bool parseData(std::string_view text, WineValue& value, std::size_t keepBytes) {
    for (const DataTag& tag : kDataTags) {
      if (!text.starts_with(tag.tag)) continue;
      value.type = tag.type;
      return parseDataForm(tag.form, text.substr(tag.tag.size()), value.data, keepBytes);
    }
    if (!text.starts_with("hex(")) return false;
    // "hex(N):" with N in hex; strtoul reads N as Wine reads it.
    const char* number = text.data() + 4;
    char* end = nullptr;
    value.type = static_cast<std::uint32_t>(std::strtoul(number, &end, 16));
    const std::string_view rest = text.substr(static_cast<std::size_t>(end - text.data()));
    if (!rest.starts_with("):")) return false;
    return parseDataForm(DataForm::Hex, rest.substr(2), value.data, keepBytes);
  }

  bool parseDataForm(DataForm form, std::string_view text, std::vector<std::uint8_t>& data, std::size_t keepBytes) {
    switch (form) {
      case DataForm::String: {
        const std::optional<std::u16string> units = parseEscaped(text, '"');
        if (!units) return false;
        appendUtf16le(*units, data);
        data.insert(data.end(), {0, 0});  // the closing NUL
        return true;
      }
      case DataForm::Dword: {
        // Wine takes whatever strtoul makes of the digits, as 32 bits.
        const auto dword = static_cast<std::uint32_t>(std::strtoul(text.data(), nullptr, 16));
        for (int shift = 0; shift < 32; shift += 8) data.push_back(static_cast<std::uint8_t>(dword >> shift));
        return true;
      }
      case DataForm::Hex: return parseHexLines(text, data, keepBytes);
    }
    return false;
  }

  // Comma-separated hex bytes; a line ending in '\' continues on the next
  // line. Lines taken as a continuation are not read again as lines of their
  // own, also when they turn out not to be one.
  bool parseHexLines(std::string_view text, std::vector<std::uint8_t>& data, std::size_t keepBytes) {
    for (;;) {
      const std::optional<std::string_view> rest = parseHexList(text, data, keepBytes);
      if (!rest) return false;
      text = skipSpaces(*rest);
      if (text.empty()) return true;
      if (text.front() != '\\') return false;
      if (!lines_.next(line_)) return false;
      text = skipSpaces(line_);
    }
  }

  static std::optional<std::string_view> parseHexList(std::string_view text, std::vector<std::uint8_t>& data,
                                                      std::size_t keepBytes) {
    std::size_t i = 0;
    while (i < text.size() && isHexDigit(text[i])) {
      unsigned byte = 0;
      i = readHexNumber(text, i, byte);
      if (byte > 0xff) return std::nullopt;
      if (data.size() < keepBytes) data.push_back(static_cast<std::uint8_t>(byte));
      while (i < text.size() && isSpace(text[i])) ++i;
      if (i < text.size() && text[i] == ',') ++i;
      while (i < text.size() && isSpace(text[i])) ++i;
    }
    return text.substr(i);
  }

  // A later line for the same name replaces the earlier value.
  void store(WineValue value) {
    for (const std::size_t index : current_) {
      std::vector<WineValue>& values = registry_.keys[index].values;
      auto same = values.begin();
      while (same != values.end() && !sameName(same->name, value.name)) ++same;
      if (same == values.end()) {
        values.push_back(value);
      } else {
        *same = value;
      }
    }
  }

  // The asked keys that the last key line named lose their value of `name`.
  void drop(std::u16string_view name) {
    for (const std::size_t index : current_) {
      std::erase_if(registry_.keys[index].values, [&](const WineValue& value) { return sameName(value.name, name); });
    }
  }

  LineReader lines_;
  std::string line_;
  std::vector<std::vector<std::u16string>> asked_;  // names of each asked key
  KeyTextFilter keyFilter_;
  std::vector<std::u16string> askedValues_;
  WineRegistry registry_;
  std::optional<std::string> arch_;
  bool inKey_ = false;                // the last key line named a key
  std::vector<std::size_t> current_;  // the asked keys that key is
};

}  // namespace

const WineValue* WineKey::findValue(std::string_view name) const {
  const std::u16string wanted = widen(name);
  for (const WineValue& value : values) {
    if (sameName(value.name, wanted)) return &value;
  }
  return nullptr;
}

std::optional<WineRegistry> parseWineRegistry(std::string_view text, std::span<const std::string_view> keyPaths,
                                              std::span<const std::string_view> valueNames) {
  TextSource source(text);
  return Loader(source, keyPaths, valueNames).load();
}

std::optional<WineRegistry> readWineRegistry(const std::string& filePath, std::span<const std::string_view> keyPaths,
                                             std::span<const std::string_view> valueNames) {
  // A registry file larger than kMaxFileBytes is not read at all.
  const RegularFile file = RegularFile::open(filePath, kMaxFileBytes);
  if (!file.isOpen()) return std::nullopt;
  FileSource source(file.fd());
  return Loader(source, keyPaths, valueNames).load();
}

bool mightHoldKeys(const std::string& filePath, std::span<const std::string_view> keyPaths) {
  const RegularFile file = RegularFile::open(filePath, kMaxFileBytes);
  if (!file.isOpen()) return false;
  FileSource source(file.fd());
  const KeyTextFilter filter(keyPaths);
  return KeyLineScanner(source, filter.longestText()).any([&filter](std::string_view text) {
    return filter.mightBeAsked(text);
  });
}

}  // namespace mhe
