// The loader of a registry file: its lines read as Wine reads them, keeping
// the asked values of the asked keys.
#include "gamelocation/WineRegistry.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/Text.h"
#include "gamelocation/WineRegistryBytes.h"
#include "gamelocation/WineRegistryText.h"

namespace mhe {
namespace {

constexpr std::string_view kVersionLine = "WINE REGISTRY Version 2";
constexpr std::string_view kArchOption = "#arch=";

bool sameName(std::u16string_view a, std::u16string_view b) { return equalsIgnoringAsciiCase(a, b); }

std::u16string widen(std::string_view ascii) {
  std::u16string wide;
  for (const char c : ascii) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
  return wide;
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

// Reads the lines of a registry file as Wine does: without their line end
// ("\n" or "\r\n"), and ending at a NUL byte. Of a line longer than
// kMaxLineBytes only the start is kept, and the line is marked cut; the rest
// is skipped unread.
class LineReader {
 public:
  explicit LineReader(RegistryBytes& bytes) : bytes_(bytes) {}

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

  // Passes over the lines up to the next one that may start an asked key
  // (see KeyLineFinder), which next() then reads; called just after a line.
  // False when there is none or reading fails.
  bool skipToKeyLine(const KeyLineFinder& finder) {
    bool lineStart = true;
    for (;;) {
      if (const std::optional<std::size_t> line = finder.find(block_, lineStart)) {
        block_.remove_prefix(*line);
        return true;
      }
      const std::size_t keep = std::min(block_.size(), finder.keptBytes());
      lineStart = KeyLineFinder::startsLine(block_, block_.size() - keep, lineStart);
      if (!refill(keep)) return false;
    }
  }

  bool failed() const { return failed_; }

  // The last line was longer than kMaxLineBytes.
  bool cut() const { return cut_; }

 private:
  // The next block, after the last `keep` bytes of the one before; false at
  // the end of the file or when reading fails.
  bool refill(std::size_t keep = 0) {
    const std::optional<std::string_view> block = bytes_.nextBlock(keep);
    failed_ = !block;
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

  RegistryBytes& bytes_;
  std::string_view block_;  // what is left of the block read last
  bool failed_ = false;
  bool cut_ = false;
};

// Loads one registry file, keeping only the asked values of the asked keys.
// Every text view it parses runs to the end of the current line, so
// view.data() is the NUL-terminated tail of that line, as strtoul needs.
class Loader {
 public:
  Loader(RegistryBytes& bytes, std::span<const std::string_view> keyPaths, std::span<const std::string_view> valueNames)
      : lines_(bytes), keyFilter_(keyPaths), keyLines_(keyFilter_) {
    for (const std::string_view path : keyPaths) {
      asked_.push_back(keyNames(widen(path)).value_or(std::vector<std::u16string>{}));
    }
    for (const std::string_view name : valueNames) askedValues_.push_back(widen(name));
    registry_.keys.resize(asked_.size());
  }

  // The lines before the first key are read one by one, and so are those of
  // each asked key; after any other key line the lines up to the next one
  // that may start an asked key are passed over (see KeyLineFinder).
  std::optional<WineRegistry> load() {
    if (!lines_.next(line_) || line_ != kVersionLine) return std::nullopt;
    while (nextLine()) {
      const std::string_view text = trimmedStart(line_);
      if (text.empty()) continue;
      switch (text.front()) {
        case '[': loadKey(text.substr(1)); break;
        case '@':
        case '"':
          if (!current_.empty()) loadValue(text);
          break;
        case '#':
          if (!keysBegun_ && !loadGlobalOption(text)) return std::nullopt;
          break;         // options of a key (#time, #class, #link) mean nothing here
        default: break;  // ';' comments and lines Wine does not recognise
      }
    }
    if (lines_.failed()) return std::nullopt;
    return std::move(registry_);
  }

 private:
  bool nextLine() {
    if (std::exchange(passOver_, false) && !lines_.skipToKeyLine(keyLines_)) return false;
    return lines_.next(line_);
  }

  // "[name] timestamp": starts a key. The lines of a key that is not asked
  // for (or of a malformed key line) are passed over.
  void loadKey(std::string_view text) {
    keysBegun_ = true;
    current_.clear();
    passOver_ = true;
    if (!keyFilter_.mightBeAsked(text)) return;
    const std::optional<std::u16string> path = parseEscaped(text, ']');
    if (!path) return;
    const std::optional<std::vector<std::u16string>> names = keyNames(*path);
    if (!names) return;
    for (std::size_t i = 0; i < asked_.size(); ++i) {
      if (!startsWithNames(*names, asked_[i])) continue;
      registry_.keys[i].exists = true;
      if (names->size() == asked_[i].size()) current_.push_back(i);
    }
    passOver_ = current_.empty();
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
    WineValue value;
    const bool isDefault = text.front() == '@';
    text.remove_prefix(1);
    if (!isDefault) {
      std::optional<std::u16string> name = parseEscaped(text, '"');
      if (!name) return;
      value.name = std::move(*name);
    }
    text = trimmedStart(text);
    if (!text.starts_with('=')) return;
    text = trimmedStart(text.substr(1));
    if (!isAskedValue(value.name)) {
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
      text = trimmedStart(*rest);
      if (text.empty()) return true;
      if (text.front() != '\\') return false;
      if (!lines_.next(line_)) return false;
      text = trimmedStart(line_);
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
      while (i < text.size() && isAsciiSpace(text[i])) ++i;
      if (i < text.size() && text[i] == ',') ++i;
      while (i < text.size() && isAsciiSpace(text[i])) ++i;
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
  KeyLineFinder keyLines_;
  std::vector<std::u16string> askedValues_;
  WineRegistry registry_;
  std::optional<std::string> arch_;
  bool keysBegun_ = false;            // a key line was read
  bool passOver_ = false;             // the lines up to the next asked key are passed over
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
  RegistryBytes bytes = RegistryBytes::ofText(text);
  return Loader(bytes, keyPaths, valueNames).load();
}

std::optional<WineRegistry> readWineRegistry(const std::string& filePath, std::span<const std::string_view> keyPaths,
                                             std::span<const std::string_view> valueNames, SearchBudget& budget) {
  RegistryBytes bytes = RegistryBytes::ofFile(filePath, &budget);
  if (!bytes.isOpen()) return std::nullopt;
  return Loader(bytes, keyPaths, valueNames).load();
}

std::optional<WineRegistry> readWineRegistry(const std::string& filePath, std::span<const std::string_view> keyPaths,
                                             std::span<const std::string_view> valueNames) {
  RegistryBytes bytes = RegistryBytes::ofFile(filePath, nullptr);
  if (!bytes.isOpen()) return std::nullopt;
  return Loader(bytes, keyPaths, valueNames).load();
}

}  // namespace mhe
