#include "cli/Document.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <optional>
#include <istream>

#include <nlohmann/json.hpp>

#include "cli/DocumentKeys.h"
#include "cli/FileNames.h"
#include "cli/Names.h"
#include "cli/PlainJson.h"

namespace mhe {
namespace {

using Json = nlohmann::json;

// show writes containers four deep: the array, a file's object, its
// "saving" and the "unownedBits" in that.
constexpr std::size_t kDeepest = 4;

// Faults reported before the reading stops.
constexpr std::size_t kMostFaults = 100;

enum class Kind { Null, Boolean, Number, String, Array, Object };

// "a string", "an array", "null".
std::string aType(Kind kind) {
  constexpr std::array<const char*, 6> kNames{"null", "a boolean", "a number", "a string", "an array", "an object"};
  return kNames[static_cast<std::size_t>(kind)];
}

bool inGroup(std::size_t tick, const TickGroup& group) {
  const TickBit* const at = &kTicks[tick];
  return at >= group.ticks.data() && at < group.ticks.data() + group.ticks.size();
}

const TickGroup& groupOf(std::size_t tick) {
  return *std::ranges::find_if(kTickGroups, [&](const TickGroup& group) { return inGroup(tick, group); });
}

// Every tick's caption, its length known.
constexpr std::array<std::string_view, kTickCount> kCaptions = [] {
  std::array<std::string_view, kTickCount> captions{};
  for (std::size_t i = 0; i < kTickCount; ++i) captions[i] = kTicks[i].caption;
  return captions;
}();

// The tick of group that name stands for, or why there is none. A caption
// as show writes it names its own tick: it is looked for first, since a
// document names ticks thousands of times.
std::string findTick(std::string_view name, const TickGroup& group, std::size_t& found) {
  const auto first = static_cast<std::size_t>(group.ticks.data() - kTicks.data());
  for (std::size_t tick = first; tick < first + group.ticks.size(); ++tick)
    if (kCaptions[tick] == name) {
      found = tick;
      return {};
    }
  const std::vector<std::size_t> named = ticksNamed(name);
  std::vector<std::size_t> here;
  std::ranges::copy_if(named, std::back_inserter(here), [&](std::size_t tick) { return inGroup(tick, group); });
  if (here.size() == 1) {
    found = here[0];
    return {};
  }
  const std::string shown = shownName(name);
  if (here.size() > 1) {
    std::string text = "'" + shown + "' could name any of ";
    for (std::size_t i = 0; i < here.size(); ++i) (text += i == 0 ? "" : ", ") += kTicks[here[i]].caption;
    return text;
  }
  if (!named.empty()) return "'" + shown + "' is a " + groupOf(named[0]).bitsOf + ", not a " + group.bitsOf;
  return "no " + std::string(group.bitsOf) + " is named '" + shown + "'";
}

// Text from the document quoted in a fault, which may be megabytes long:
// its first and last 20 bytes when it is longer than 40.
std::string abridged(std::string_view text) {
  if (text.size() <= 40) return std::string(text);
  return std::string(text.substr(0, 20)) + "..." + std::string(text.substr(text.size() - 20));
}

// The parser's message for a syntax error, without "[json.exception...] ".
// It quotes what was read since the last string or number ("last read:
// '...'"), which blanks alone can make megabytes long.
std::string syntaxError(const Json::exception& error) {
  std::string what = error.what();
  what.erase(0, what.find(']') + 2);
  const std::size_t from = what.find("last read: '");
  if (from == std::string::npos) return what;
  const std::size_t start = from + 12;
  const std::size_t expected = what.find("'; expected", start);
  const std::size_t end = expected != std::string::npos ? expected : what.rfind('\'');
  if (end == std::string::npos || end < start) return what;
  return what.substr(0, start) + abridged(std::string_view(what).substr(start, end - start)) + what.substr(end);
}

// Why the input ends before its end, if it does.
enum class Cut { None, Nul, LineEnds, TooLarge };

// The parser keeps what it read since the last string or number to quote
// it in a fault, eight bytes for each line end or tab: more of those than
// this without a string or number between them (which no editor writes) end
// the input.
constexpr std::size_t kMostLineEnds = 65536;

// The bytes of the document as the parser takes them, and why they end
// before the input does, if they do.
struct BoundedText {
  std::string_view bytes;
  Cut cut = Cut::None;
};

// The input up to the first NUL byte (JSON holds none, and the parser would
// take it for the end), up to too many line ends without a value, or up to
// kLargestDocument bytes.
BoundedText bounded(std::string_view input) {
  std::size_t lineEnds = 0;  // since the last string or number
  for (std::size_t i = 0; i < input.size(); ++i) {
    const char c = input[i];
    if (c == '\0') return {input.substr(0, i), Cut::Nul};
    if (i == kLargestDocument) return {input.substr(0, i), Cut::TooLarge};
    if (c == '\n' || c == '\r' || c == '\t') {
      if (++lineEnds > kMostLineEnds) return {input.substr(0, i), Cut::LineEnds};
    } else if (c == '"' || c == '-' || (c >= '0' && c <= '9')) {
      lineEnds = 0;
    }
  }
  return {input, Cut::None};
}

// The bytes of in, up to one more than the most a document may hold. The
// size of a file is known before: its bytes are then held in one piece, and
// each page of memory is touched once.
std::string textOf(std::istream& in) {
  constexpr std::size_t kPiece = 65536;
  std::string text;
  const std::streamsize known = in.rdbuf()->in_avail();
  if (known > 0) text.reserve(std::min(static_cast<std::size_t>(known), kLargestDocument) + kPiece);
  while (in && text.size() <= kLargestDocument) {
    const std::size_t at = text.size();
    text.resize(at + kPiece);
    in.read(text.data() + at, static_cast<std::streamsize>(kPiece));
    text.resize(at + static_cast<std::size_t>(in.gcount()));
  }
  return text;
}

// The place of key in kDocumentKeys.
std::size_t keyIndex(const DocumentKey& key) { return static_cast<std::size_t>(&key - kDocumentKeys.data()); }

// Where a value is: what the parser's events mean depends on it.
enum class Role { Document, File, Group, Other };

// The object of one file as it is read.
struct FileObject {
  std::optional<std::string> file;
  std::optional<std::string> fileBytes;
  std::optional<std::string> shownFile;     // the "file" string, for the faults
  bool named = false;                       // "file" or "fileBytes" is given
  std::bitset<kDocumentKeys.size()> given;  // the known keys given so far, by their place in kDocumentKeys
  Edits edits;
  std::vector<std::string> faults;  // each after the key it is about
};

// Takes the parser's events (each answers whether to read on): every object
// into the settings of a file, its faults into the document's errors. What
// it keeps does not grow with a value: names are looked up as they come,
// and values that are not read are not kept.
class Reader {
 public:
  Reader(Document& document, const BoundedText& input) : document_(document), input_(input) {}

  bool null() { return value(Kind::Null); }
  bool boolean(bool) { return value(Kind::Boolean); }
  bool number_integer(Json::number_integer_t) { return value(Kind::Number); }
  bool number_unsigned(Json::number_unsigned_t) { return value(Kind::Number); }
  bool number_float(Json::number_float_t, const std::string&) { return value(Kind::Number); }
  bool string(std::string_view text) { return value(Kind::String, text); }
  bool binary(Json::binary_t&) { return value(Kind::Null); }  // JSON text holds none
  bool start_object(std::size_t) { return open(Kind::Object); }
  bool start_array(std::size_t) { return open(Kind::Array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(std::string_view name) {
    if (open_.back() != Role::File) return true;
    inValue_ = false;
    key_ = documentKey(name);
    keyName_ = name;
    if (!key_) {
      fault("unknown key \"" + shownName(name) + "\"");
    } else if (object_->given.test(keyIndex(*key_))) {
      inValue_ = true;
      fault("the key is given twice");
      key_ = nullptr;
    } else {
      object_->given.set(keyIndex(*key_));
      object_->named |= key_->role == KeyRole::File || key_->role == KeyRole::FileBytes;
    }
    inValue_ = true;
    return !stopped_;
  }

  bool parse_error(std::size_t position, const std::string& token, const Json::exception& error) {
    // Where the input was cut short, the reader says why it ended.
    if (input_.cut != Cut::None && position > input_.bytes.size()) {
      atCut_ = true;
      return false;
    }
    // 406: a number beyond the range of a double
    if (error.id == 406) {
      stop("the number " + shownName(abridged(token)) + " is out of range");
    } else {
      inValue_ = false;
      stop("not JSON: " + shownName(syntaxError(error)));
    }
    return false;
  }

  // After the parser: why the input was cut short, when the parser got that
  // far.
  void finish(bool parsedWhole) {
    if (!(parsedWhole || atCut_)) return;
    const std::string offset = std::to_string(input_.bytes.size());
    switch (input_.cut) {
      case Cut::None: break;
      case Cut::Nul: return stop("not JSON: a NUL byte at byte offset " + offset);
      case Cut::LineEnds:
        return stop("not JSON: more than " + std::to_string(kMostLineEnds) +
                    " line ends and tabs without a string or number between them, at byte offset " + offset);
      case Cut::TooLarge:
        flushFaults();
        document_.errors.push_back("larger than " + std::to_string(kLargestDocument >> 20) +
                                   " MiB, the most a document may hold");
    }
  }

 private:
  // text: a string's, else empty
  bool value(Kind kind, std::string_view text = {}) {
    take(kind, text);
    if (open_.size() == 1) item_ = 0;
    if (!open_.empty() && open_.back() == Role::File) inValue_ = false;
    return !stopped_;
  }

  bool open(Kind kind) {
    if (open_.size() == kDeepest) {
      stop("nested deeper than " + std::to_string(kDeepest) + " levels");
      return false;
    }
    open_.push_back(take(kind, {}));
    return !stopped_;
  }

  bool close() {
    const Role role = open_.back();
    open_.pop_back();
    if (role == Role::File) endObject();
    if (open_.size() == 1) item_ = 0;
    if (!open_.empty() && open_.back() == Role::File) inValue_ = false;
    return !stopped_;
  }

  // What a value or a container that begins is, after what holds it.
  Role take(Kind kind, std::string_view text) {
    if (open_.empty()) {
      if (kind == Kind::Array) return Role::Document;
      stop("expected an array of objects, found " + aType(kind));
      return Role::Other;
    }
    switch (open_.back()) {
      case Role::Document: return item(kind);
      case Role::File: return keyValue(kind, text);
      case Role::Group: groupItem(kind, text); break;
      case Role::Other: break;
    }
    return Role::Other;
  }

  Role item(Kind kind) {
    item_ = ++items_;
    if (kind == Kind::Object) {
      object_.emplace();
      return Role::File;
    }
    fault("expected an object, found " + aType(kind));
    return Role::Other;
  }

  Role keyValue(Kind kind, std::string_view text) {
    if (!key_) return Role::Other;  // unknown, or given twice
    switch (key_->role) {
      case KeyRole::File:
        if (kind == Kind::String) object_->shownFile = shownName(text);
        object_->file = path(kind, text, false);
        break;
      case KeyRole::FileBytes: object_->fileBytes = path(kind, text, true); break;
      case KeyRole::Group:
        if (kind != Kind::Array) {
          fault("expected an array of names, found " + aType(kind));
          break;
        }
        for (const TickBit& tick : key_->group->ticks)
          object_->edits.ticks[static_cast<std::size_t>(&tick - kTicks.data())] = false;
        groupItems_ = 0;
        return Role::Group;
      case KeyRole::List:
        object_->edits.selections[static_cast<std::size_t>(key_->list->list)] = entry(kind, text, *key_->list);
        break;
      // what describes the file as it was read is not read
      case KeyRole::Size:
      case KeyRole::Fields:
      case KeyRole::Saving:
      case KeyRole::Error: break;
    }
    return Role::Other;
  }

  // A file's name: a string, or base64 of its bytes.
  std::optional<std::string> path(Kind kind, std::string_view text, bool base64) {
    if (kind != Kind::String) {
      fault("expected a string, found " + aType(kind));
      return std::nullopt;
    }
    const std::optional<std::string> bytes = base64 ? fromBase64(text) : std::optional<std::string>(text);
    if (!bytes)
      fault("not base64");
    else if (bytes->empty())
      fault("the name is empty");
    // The system would end the name at a NUL and so name another file.
    else if (bytes->find('\0') != std::string::npos)
      fault("the name holds a NUL character");
    else
      return bytes;
    return std::nullopt;
  }

  void groupItem(Kind kind, std::string_view text) {
    ++groupItems_;
    if (kind != Kind::String)
      return fault("item " + std::to_string(groupItems_) + " is " + aType(kind) + ", not a name");
    std::size_t tick = 0;
    if (std::string why = findTick(text, *key_->group, tick); !why.empty())
      fault(why);
    else
      object_->edits.ticks[tick] = true;
  }

  std::optional<int> entry(Kind kind, std::string_view text, const ListDescriptor& list) {
    if (kind != Kind::String) {
      fault("expected a label, found " + aType(kind));
      return std::nullopt;
    }
    const std::optional<int> found = entryLabelled(list, text);
    if (!found) fault(noEntryLabelled(list, text));
    return found;
  }

  // The object's own faults, then its settings when it has none.
  void endObject() {
    inValue_ = false;
    if (!object_->named) fault("no \"file\" names the file");
    const std::optional<std::string>& file = object_->file;
    const std::optional<std::string>& fileBytes = object_->fileBytes;
    if (file && fileBytes && replacingNonUtf8(*fileBytes) != *file)
      fault("\"file\" and \"fileBytes\" name different files");
    if (object_->faults.empty() && (file || fileBytes))
      document_.files.push_back({fileBytes ? *fileBytes : *file, object_->edits});
    flushFaults();
    object_.reset();
  }

  // The faults of the object being read go to the errors, after its number
  // and the name of its file.
  void flushFaults() {
    if (!object_) return;
    for (std::string& fault : object_->faults) document_.errors.push_back(where() + std::move(fault));
    object_->faults.clear();
  }

  // "object 3 (level03.hdr): ", "object 3: " or nothing outside an object.
  std::string where() const {
    if (item_ == 0) return {};
    std::string text = "object " + std::to_string(item_);
    if (object_ && object_->shownFile) (text += " (") += *object_->shownFile + ")";
    return text + ": ";
  }

  // Once the reading stopped, the rest of the event at hand adds nothing.
  void fault(std::string text) {
    if (stopped_) return;
    if (faults_ == kMostFaults) {
      inValue_ = false;
      return stop("more faults follow; the reading stopped after " + std::to_string(kMostFaults));
    }
    ++faults_;
    record(std::move(text));
  }

  void record(std::string text) {
    if (inValue_) text = "\"" + shownName(keyName_) + "\": " + text;
    if (object_)
      object_->faults.push_back(std::move(text));
    else
      document_.errors.push_back(where() + text);
  }

  void stop(std::string text) {
    if (stopped_) return;
    record(std::move(text));
    flushFaults();
    stopped_ = true;
  }

  Document& document_;
  const BoundedText& input_;
  std::vector<Role> open_;  // the containers that hold the next value
  std::size_t items_ = 0;   // items of the document so far
  std::size_t item_ = 0;    // the item being read, 1 for the first; 0 between items
  std::optional<FileObject> object_;
  const DocumentKey* key_ = nullptr;  // the key being read, when it is read
  std::string keyName_;               // the key being read, for the faults
  bool inValue_ = false;              // in the value of a key of a file's object
  std::size_t groupItems_ = 0;
  std::size_t faults_ = 0;
  bool stopped_ = false;
  bool atCut_ = false;  // the parser came to where the input was cut short
};

// The text read by nlohmann's parser.
Document readFully(std::string_view text) {
  const BoundedText input = bounded(text);
  Document document;
  Reader reader(document, input);
  reader.finish(Json::sax_parse(input.bytes.data(), input.bytes.data() + input.bytes.size(), &reader));
  return document;
}

// The text read by the plain reader; nothing when it is no plain JSON, or
// when the input would be cut short.
std::optional<Document> readPlainly(std::string_view text) {
  if (text.size() > kLargestDocument) return std::nullopt;
  const BoundedText input{text};
  Document document;
  Reader reader(document, input);
  const PlainRead read = PlainJson(text, reader, kMostLineEnds).read();
  if (read == PlainRead::NotPlain) return std::nullopt;
  reader.finish(read == PlainRead::Read);
  return document;
}

// Every file or, when the document has a fault, none.
Document withoutFilesIfFaulty(Document document) {
  if (!document.errors.empty()) document.files.clear();
  return document;
}

}  // namespace

Document readDocument(std::istream& in) { return readDocument(textOf(in)); }

// Plain JSON, such as show writes, is read by the plain reader; any other
// by nlohmann's parser, which reads it alike and words its faults.
Document readDocument(std::string_view text) {
  std::optional<Document> document = readPlainly(text);
  return withoutFilesIfFaulty(document ? std::move(*document) : readFully(text));
}

Document readDocumentFully(std::string_view text) { return withoutFilesIfFaulty(readFully(text)); }

}  // namespace mhe
