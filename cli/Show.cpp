#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "cli/Commands.h"
#include "cli/DocumentKeys.h"
#include "cli/FileArguments.h"
#include "cli/FileNames.h"
#include "cli/Report.h"

namespace mhe {
namespace {

// "Blast, Fire Storm", or "none", appended to text.
void appendCaptionList(std::string& text, const LevelSettings& settings, const TickGroup& group) {
  const std::size_t start = text.size();
  forEachTickedCaption(settings, group,
                       [&](std::string_view caption) { (text += text.size() == start ? "" : ", ") += caption; });
  if (text.size() == start) text += "none";
}

std::string captionList(const LevelSettings& settings, const TickGroup& group) {
  std::string text;
  appendCaptionList(text, settings, group);
  return text;
}

// The block of one file, appended to text. Each file's lines go straight
// into text, with no string of their own: show writes thousands.
void appendPlainBlock(std::string& text, const std::string& path, const ReadResult& result) {
  const LevelSettings settings = decodeHeader(result.header);
  appendShownName(text, path);
  text += '\n';
  appendLine(text, "  ", {"size: ", std::to_string(result.file.size), " bytes"});
  for (const TickGroup& group : kTickGroups) {
    ((text += "  ") += group.name) += ": ";
    appendCaptionList(text, settings, group);
    text += '\n';
  }
  for (const ListDescriptor& list : kListDescriptors)
    appendLine(text, "  ", {list.name, ": ", selectedLabel(settings, list)});
  // The notes follow their heading, which says so when there are none.
  const std::size_t heading = text.size();
  appendLine(text, "  ", {"saving in the window:"});
  const std::size_t notes = text.size();
  appendSaveNotes(text, "    ", result.header, settings, result.file.size);
  if (text.size() == notes) {
    text.resize(heading);
    appendLine(text, "  ", {"saving in the window changes nothing"});
  }
}

// A line of --table and a row of --csv: the file's name, its size, the
// ticks of each group, the labels of the lists.
using SurveyRow = std::vector<std::string>;

SurveyRow surveyHeader() {
  SurveyRow header{"file", "size"};
  for (const TickGroup& group : kTickGroups) header.emplace_back(group.name);
  for (const ListDescriptor& list : kListDescriptors) header.emplace_back(list.name);
  return header;
}

SurveyRow surveyRow(const std::string& path, const ReadResult& result) {
  const LevelSettings settings = decodeHeader(result.header);
  SurveyRow row{shownName(path), std::to_string(result.file.size)};
  for (const TickGroup& group : kTickGroups) row.push_back(captionList(settings, group));
  for (const ListDescriptor& list : kListDescriptors) row.emplace_back(selectedLabel(settings, list));
  return row;
}

// The characters of UTF-8 text, which is how wide a terminal shows it
// (characters of East Asian scripts aside, which take two columns).
std::size_t charactersIn(std::string_view text) {
  return static_cast<std::size_t>(
      std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Each row a line, each column as wide as its widest cell and two blanks
// apart; no blank ends a line.
void appendTable(std::string& text, const std::vector<SurveyRow>& rows) {
  std::vector<std::size_t> widths(rows.front().size());
  for (const SurveyRow& row : rows)
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], charactersIn(row[i]));
  for (const SurveyRow& row : rows) {
    for (std::size_t i = 0; i + 1 < row.size(); ++i) (text += row[i]).append(widths[i] + 2 - charactersIn(row[i]), ' ');
    text += row.back();
    text += '\n';
  }
}

// A CSV record ends in CR LF. On Windows the C library writes each line
// end to a file or a pipe as CR LF itself.
#ifdef _WIN32
constexpr std::string_view kCsvRecordEnd = "\n";
#else
constexpr std::string_view kCsvRecordEnd = "\r\n";
#endif

// A record of RFC 4180: a field holding a comma, a quote or a line end is
// quoted, its quotes doubled.
void appendCsvRow(std::string& text, const SurveyRow& row) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i != 0) text += ',';
    if (row[i].find_first_of(",\"\r\n") == std::string::npos) {
      text += row[i];
      continue;
    }
    text += '"';
    for (const char c : row[i]) (text += c) += c == '"' ? "\"" : "";
    text += '"';
  }
  text += kCsvRecordEnd;
}

// Text that a JSON string holds as it is: printable ASCII without a quote or
// a backslash.
constexpr bool isPlainJsonText(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
}

// The captions and labels are our own texts, and plain: in JSON they go as
// they are, without a look at each character.
static_assert(std::ranges::all_of(kTicks, [](const TickBit& tick) { return isPlainJsonText(tick.caption); }));
static_assert(std::ranges::all_of(kListDescriptors, [](const ListDescriptor& list) {
  return std::ranges::all_of(list.entries, [](const ListEntry& entry) { return isPlainJsonText(entry.label); });
}));

void appendOwnJsonString(std::string& json, std::string_view text) { ((json += '"') += text) += '"'; }

// The JSON of a file is written directly, not through a JSON library: show
// writes thousands of objects, and building each as a tree first costs more
// than reading the file.
class JsonObject {
 public:
  explicit JsonObject(std::string& json) : json_(json) { json_ += '{'; }
  ~JsonObject() { json_ += '}'; }
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;

  // "key": and the caller writes the value; the key may come in two parts.
  std::string& key(std::string_view key, std::string_view keyEnd = {}) {
    json_ += first_ ? "\"" : ",\"";
    first_ = false;
    return ((json_ += key) += keyEnd) += "\":";
  }
  void number(std::string_view name, std::uint64_t value) {
    char digits[24];
    key(name).append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  }
  void boolean(std::string_view name, bool value) { key(name) += value ? "true" : "false"; }
  void string(std::string_view name, std::string_view value) { appendJsonString(key(name), value); }
  // A string of our own, a caption or a label (see isPlainJsonText).
  void ownString(std::string_view name, std::string_view value) { appendOwnJsonString(key(name), value); }
  // An array of our own strings: forEachValue(each) calls each(value) for
  // every value.
  template <typename ForEachValue>
  void ownStrings(std::string_view name, ForEachValue forEachValue) {
    key(name) += '[';
    bool firstValue = true;
    forEachValue([&](std::string_view value) {
      if (!std::exchange(firstValue, false)) json_ += ',';
      appendOwnJsonString(json_, value);
    });
    json_ += ']';
  }
  void base64(std::string_view name, std::string_view bytes) { (key(name) += '"') += toBase64(bytes) + '"'; }

 private:
  std::string& json_;
  bool first_ = true;
};

// A file's name exactly: "file", and when the name is not UTF-8 (which a
// JSON string must be) "fileBytes", its bytes in base64.
void appendFileName(JsonObject& object, const DocumentKey& key, const std::string& path) {
  if (key.role == KeyRole::File) object.string(key.name, path);
  if (key.role == KeyRole::FileBytes && !isUtf8(path)) object.base64(key.name, path);
}

// The fields in the order of their places in the file.
constexpr std::array<const FieldPlace*, kFieldPlaces.size()> kFieldsByOffset = [] {
  std::array<const FieldPlace*, kFieldPlaces.size()> places{};
  for (std::size_t i = 0; i < places.size(); ++i) places[i] = &kFieldPlaces[i];
  std::ranges::sort(places, {}, [](const FieldPlace* place) { return place->offset; });
  return places;
}();

// The fields as the file stores them.
void appendFields(std::string& json, const LevelHeader& read) {
  JsonObject fields(json);
  for (const FieldPlace* place : kFieldsByOffset) fields.number(place->name, fieldValue(read, place->field));
}

// What a save in the window would change.
void appendSaving(std::string& json, const LevelHeader& read, std::uint64_t size, const LevelSettings& settings) {
  JsonObject saving(json);
  saving.boolean("changesFields", encodeHeader(settings) != read);
  {
    saving.key("unownedBits");
    JsonObject unowned(json);
    for (const TickGroup& group : kTickGroups) unowned.number(group.name, unownedBits(read, group.field));
  }
  saving.ownStrings("readFromSecondBit", [&](const auto& each) {
    for (const TickBit& tick : kTicks)
      if (bitsReadNotWritten(read, tick) != 0) each(tick.caption);
  });
  for (const ListDescriptor& list : kListDescriptors)
    saving.key(list.key, "WithoutEntry") += entryOf(list, storedCode(read, list)) ? "false" : "true";
  saving.boolean("sizeNot616", size != kLevelHeaderSize);
  saving.number("sizeAfter", std::max(size, kFieldsEnd));
}

// The keys stay as they are, so that scripts can rely on them.
void appendJson(std::string& json, const std::string& path, const ReadResult& result) {
  const LevelHeader& read = result.header;
  const std::uint64_t size = result.file.size;
  const LevelSettings settings = decodeHeader(read);
  JsonObject object(json);
  for (const DocumentKey& key : kDocumentKeys) {
    switch (key.role) {
      case KeyRole::File:
      case KeyRole::FileBytes: appendFileName(object, key, path); break;
      case KeyRole::Size: object.number(key.name, size); break;
      case KeyRole::Group:
        object.ownStrings(key.name, [&](const auto& each) { forEachTickedCaption(settings, *key.group, each); });
        break;
      case KeyRole::List: object.ownString(key.name, selectedLabel(settings, *key.list)); break;
      case KeyRole::Fields:
        object.key(key.name);
        appendFields(json, read);
        break;
      case KeyRole::Saving:
        object.key(key.name);
        appendSaving(json, read, size, settings);
        break;
      case KeyRole::Error: break;  // a file that was read has none
    }
  }
}

// A file that cannot be read: its name and the error.
void appendJsonFailure(std::string& json, const std::string& path, const Failure& failure) {
  JsonObject object(json);
  for (const DocumentKey& key : kDocumentKeys) {
    appendFileName(object, key, path);
    if (key.role != KeyRole::Error) continue;
    object.key(key.name);
    JsonObject error(json);
    error.string("text", failure.text);
    error.string("reason", failure.reason);
  }
}

// A file that the file layer found to be a folder.
bool isFolder(const ReadResult& result) {
  return result.outcome == ReadOutcome::CannotOpen && result.error == FileError::IsFolder;
}

}  // namespace

// JSON: one array, one object per line. A file that cannot be read is an
// object with its name and the error, and a line on stderr; in the other
// forms it is the line on stderr alone.
ExitStatus runShow(const ShowCommand& show, std::ostream& out, std::ostream& errors) {
  const ShowFormat format = show.format;
  ExitStatus status = kAllDone;
  bool first = true;
  std::string text = format == ShowFormat::Json ? "[" : "";
  std::vector<SurveyRow> table;  // aligned once every row is known
  if (format == ShowFormat::Table) table.push_back(surveyHeader());
  if (format == ShowFormat::Csv) appendCsvRow(text, surveyHeader());
  const bool found = forEachNamedFile(show.files, show.recursive, [&](const NamedFile& file) {
    std::optional<Failure> failure = file.failure;
    ReadResult result{ReadOutcome::CannotOpen};
    if (!failure) {
      result = surveyLevelHeader(file.path, file.listedAs);
      if (file.given && isFolder(result)) return true;
      if (result.outcome != ReadOutcome::Read) failure = readFailure(result);
    }
    if (failure) {
      errors << failureLine(file.path, *failure);
      // A folder without a header file is told of, and fails a run that
      // finds no file at all.
      if (file.namesNoFile) return false;
      status = kSomeFileFailed;
      if (format != ShowFormat::Json) return false;
    }
    switch (format) {
      case ShowFormat::Json:
        text += first ? "\n" : ",\n";
        failure ? appendJsonFailure(text, file.path, *failure) : appendJson(text, file.path, result);
        break;
      case ShowFormat::Plain:
        if (!first) text += '\n';
        appendPlainBlock(text, file.path, result);
        break;
      case ShowFormat::Table: table.push_back(surveyRow(file.path, result)); break;
      case ShowFormat::Csv: appendCsvRow(text, surveyRow(file.path, result)); break;
    }
    first = false;
    // Written in blocks, not file by file.
    if (text.size() >= 65536) {
      out << text;
      text.clear();
    }
    return false;
  });
  if (format == ShowFormat::Json) text += first ? "]\n" : "\n]\n";
  if (format == ShowFormat::Table) appendTable(text, table);
  out << text;
  return found ? status : kSomeFileFailed;
}

}  // namespace mhe
