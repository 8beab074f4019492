#include <algorithm>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "cli/Commands.h"
#include "cli/FileArguments.h"
#include "cli/FileNames.h"
#include "cli/Report.h"

namespace mhe {
namespace {

// "Blast, Fire Storm", or "none".
std::string captionList(const LevelSettings& view, const TickGroup& group) {
  std::string text;
  for (const std::string_view caption : tickedCaptions(view, group)) (text += text.empty() ? "" : ", ") += caption;
  return text.empty() ? "none" : text;
}

// The block of one file, appended to text.
void appendPlainBlock(std::string& text, const std::string& path, const ReadResult& result) {
  const LevelSettings view = decodeHeader(result.header);
  appendLine(text, "", {shownName(path)});
  appendLine(text, "  ", {"size: ", std::to_string(result.file.size), " bytes"});
  for (const TickGroup& group : kTickGroups) appendLine(text, "  ", {group.name, ": ", captionList(view, group)});
  appendLine(text, "  ", {"map texture: ", mapTextureText(view)});
  appendLine(text, "  ", {"object bank: ", objectBankText(view)});
  std::string notes;
  appendSaveNotes(notes, "    ", result.header, view, result.file.size);
  appendLine(text, "  ", {notes.empty() ? "saving in the window changes nothing" : "saving in the window:"});
  text += notes;
}

// The JSON of a file is written directly, not through a JSON library: show
// writes thousands of objects, and building each as a tree first costs more
// than reading the file.
class JsonObject {
 public:
  explicit JsonObject(std::string& json) : json_(json) { json_ += '{'; }
  ~JsonObject() { json_ += '}'; }
  JsonObject(const JsonObject&) = delete;
  JsonObject& operator=(const JsonObject&) = delete;

  // "key": and the caller writes the value.
  std::string& key(std::string_view key) {
    json_ += first_ ? "\"" : ",\"";
    first_ = false;
    return (json_ += key) += "\":";
  }
  void number(std::string_view name, std::uint64_t value) {
    char digits[24];
    key(name).append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  }
  void boolean(std::string_view name, bool value) { key(name) += value ? "true" : "false"; }
  void string(std::string_view name, std::string_view value) { appendJsonString(key(name), value); }
  template <typename Strings>
  void strings(std::string_view name, const Strings& values) {
    key(name) += '[';
    bool firstValue = true;
    for (const std::string_view value : values) {
      if (!std::exchange(firstValue, false)) json_ += ',';
      appendJsonString(json_, value);
    }
    json_ += ']';
  }
  // A file's name exactly: "file", and when the name is not UTF-8 (which a
  // JSON string must be) its bytes in base64 too.
  void fileName(const std::string& path) {
    string("file", path);
    if (!isUtf8(path)) (key("fileBytes") += '"') += toBase64(path) + '"';
  }

 private:
  std::string& json_;
  bool first_ = true;
};

// The keys stay as they are, so that scripts can rely on them.
void appendJson(std::string& json, const std::string& path, const ReadResult& result) {
  const LevelHeader& read = result.header;
  const std::uint64_t size = result.file.size;
  const LevelSettings view = decodeHeader(read);
  JsonObject object(json);
  object.fileName(path);
  object.number("size", size);
  for (const TickGroup& group : kTickGroups) object.strings(group.name, tickedCaptions(view, group));
  object.string("mapTexture", mapTextureText(view));
  object.string("objectBank", objectBankText(view));
  {
    object.key("fields");
    JsonObject fields(json);
    fields.number("spells", read.spells);
    fields.number("buildings", read.buildings);
    fields.number("mapTexture", read.mapTexture);
    fields.number("objectBank", read.objectBank);
    fields.number("miscFlags", read.miscFlags);
  }
  object.key("saving");
  JsonObject saving(json);
  saving.boolean("changesFields", encodeHeader(view) != read);
  {
    saving.key("unownedBits");
    JsonObject unowned(json);
    for (const TickGroup& group : kTickGroups) unowned.number(group.name, unownedBits(read, group.field));
  }
  std::vector<std::string_view> secondBit;
  for (const TickBit& tick : kTicks)
    if (bitsReadNotWritten(read, tick) != 0) secondBit.emplace_back(tick.caption);
  saving.strings("readFromSecondBit", secondBit);
  saving.boolean("mapTextureWithoutEntry", !mapTextureEntry(read.mapTexture));
  saving.boolean("objectBankWithoutEntry", !objectBankEntry(read.objectBank));
  saving.boolean("sizeNot616", size != kLevelHeaderSize);
  saving.number("sizeAfter", std::max(size, kFieldsEnd));
}

void appendJsonFailure(std::string& json, const std::string& path, const Failure& failure) {
  JsonObject object(json);
  object.fileName(path);
  object.key("error");
  JsonObject error(json);
  error.string("text", failure.text);
  error.string("reason", failure.reason);
}

// A file that the file layer found to be a folder.
bool isFolder(const ReadResult& result) {
  return result.outcome == ReadOutcome::CannotOpen && result.error == FileError::IsFolder;
}

}  // namespace

// JSON: one array, one object per line. A file that cannot be read is an
// object with its name and the error, and a line on stderr.
ExitStatus runShow(const ShowCommand& show, std::ostream& out, std::ostream& errors) {
  ExitStatus status = kAllDone;
  bool first = true;
  std::string text = show.json ? "[" : "";
  forEachNamedFile(show.files, show.recursive, [&](const NamedFile& file) {
    std::optional<Failure> failure = file.failure;
    ReadResult result{ReadOutcome::CannotOpen};
    if (!failure) {
      result = surveyLevelHeader(file.path);
      if (file.given && isFolder(result)) return true;
      if (result.outcome != ReadOutcome::Read) failure = readFailure(result);
    }
    if (failure) {
      errors << failureLine(file.path, *failure);
      status = kSomeFileFailed;
      if (!show.json) return false;
    }
    if (show.json) {
      text += first ? "\n" : ",\n";
      failure ? appendJsonFailure(text, file.path, *failure) : appendJson(text, file.path, result);
    } else {
      if (!first) text += '\n';
      appendPlainBlock(text, file.path, result);
    }
    first = false;
    // Written in blocks, not file by file.
    if (text.size() >= 65536) {
      out << text;
      text.clear();
    }
    return false;
  });
  if (show.json) text += first ? "]\n" : "\n]\n";
  out << text;
  return status;
}

}  // namespace mhe
