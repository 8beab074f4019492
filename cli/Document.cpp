#include "cli/Document.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "cli/FileNames.h"
#include "cli/Names.h"
#include "cli/Report.h"

namespace mhe {
namespace {

// Keys in the order the document gives them, so errors come in that order.
using Json = nlohmann::ordered_json;

// The keys of an object. show writes "size", "fields", "saving" and "error"
// to describe the file as it was read; they are allowed and not read.
enum class Key { File, FileBytes, Group, MapTexture, ObjectBank, Described };

bool isDescribing(std::string_view name) {
  return name == "size" || name == "fields" || name == "saving" || name == "error";
}

// While parsing: the keys that describe a file, and their values, are
// dropped from the objects at once, so that the document held in memory is
// a small part of its text (show --json writes them for every file).
bool keepParsed(int depth, Json::parse_event_t event, Json& parsed) {
  constexpr int kObjectKey = 2;  // a key of an object in the array
  return event != Json::parse_event_t::key || depth != kObjectKey ||
         !isDescribing(parsed.get_ref<const std::string&>());
}

std::optional<Key> keyNamed(std::string_view name, const TickGroup*& group) {
  for (const TickGroup& each : kTickGroups)
    if (name == each.name) {
      group = &each;
      return Key::Group;
    }
  if (name == "file") return Key::File;
  if (name == "fileBytes") return Key::FileBytes;
  if (name == "mapTexture") return Key::MapTexture;
  if (name == "objectBank") return Key::ObjectBank;
  if (isDescribing(name)) return Key::Described;
  return std::nullopt;
}

// "a string", "an array", "null".
std::string aType(const Json& value) {
  const std::string type = value.type_name();
  if (value.is_null()) return type;
  return (type.front() == 'a' || type.front() == 'o' ? "an " : "a ") + type;
}

bool inGroup(std::size_t tick, const TickGroup& group) {
  const TickBit* const at = &kTicks[tick];
  return at >= group.ticks.data() && at < group.ticks.data() + group.ticks.size();
}

const TickGroup& groupOf(std::size_t tick) {
  return *std::ranges::find_if(kTickGroups, [&](const TickGroup& group) { return inGroup(tick, group); });
}

// The tick of group that name stands for, or why there is none.
std::string findTick(const std::string& name, const TickGroup& group, std::size_t& found) {
  const std::vector<std::size_t> named = ticksNamed(name);
  const std::string shown = shownName(name);
  std::vector<std::size_t> here;
  std::ranges::copy_if(named, std::back_inserter(here), [&](std::size_t tick) { return inGroup(tick, group); });
  if (here.size() == 1) {
    found = here[0];
    return {};
  }
  if (here.size() > 1) {
    std::string text = "'" + shown + "' could name any of ";
    for (std::size_t i = 0; i < here.size(); ++i) (text += i == 0 ? "" : ", ") += kTicks[here[i]].caption;
    return text;
  }
  if (!named.empty()) return "'" + shown + "' is a " + groupOf(named[0]).bitsOf + ", not a " + group.bitsOf;
  return "no " + std::string(group.bitsOf) + " is named '" + shown + "'";
}

// Reads one object into settings; each error goes to errors, after where.
class ObjectReader {
 public:
  ObjectReader(const Json& object, std::size_t number, std::vector<std::string>& errors)
      : object_(object), errors_(errors) {
    where_ = "object " + std::to_string(number);
    if (const auto file = object.find("file"); file != object.end() && file->is_string())
      (where_ += " (") += shownName(file->get_ref<const std::string&>()) + ")";
  }

  std::optional<FileSettings> read() {
    std::optional<std::string> file;
    std::optional<std::string> fileBytes;
    FileSettings settings;
    for (const auto& [name, value] : object_.items()) {
      const TickGroup* group = nullptr;
      const std::optional<Key> key = keyNamed(name, group);
      key_.clear();
      if (!key) {
        const std::string shown = shownName(name);
        error("unknown key \"" + shown + "\"");
        continue;
      }
      key_ = "\"" + name + "\": ";
      switch (*key) {
        case Key::File: file = path(value, false); break;
        case Key::FileBytes: fileBytes = path(value, true); break;
        case Key::Group: ticks(value, *group, settings.edits); break;
        case Key::MapTexture:
          settings.edits.mapTexture = entry(value, "map texture", mapTextureEntryLabelled, mapTextureLabels);
          break;
        case Key::ObjectBank:
          settings.edits.objectBank = entry(value, "object bank", objectBankEntryLabelled, objectBankLabels);
          break;
        case Key::Described: break;
      }
    }
    key_.clear();
    if (!object_.contains("file") && !object_.contains("fileBytes")) error("no \"file\" names the file");
    if (file && fileBytes && replacingNonUtf8(*fileBytes) != *file)
      error("\"file\" and \"fileBytes\" name different files");
    if (!ok_ || (!file && !fileBytes)) return std::nullopt;
    settings.path = fileBytes ? *fileBytes : *file;
    return settings;
  }

 private:
  void error(const std::string& text) {
    errors_.push_back(where_ + ": " + key_ + text);
    ok_ = false;
  }

  // A file's name: a string, or base64 of its bytes.
  std::optional<std::string> path(const Json& value, bool base64) {
    if (!value.is_string()) {
      error("expected a string, found " + aType(value));
      return std::nullopt;
    }
    const std::string& text = value.get_ref<const std::string&>();
    const std::optional<std::string> bytes = base64 ? fromBase64(text) : text;
    if (!bytes)
      error("not base64");
    else if (bytes->empty())
      error("the name is empty");
    // The system would end the name at a NUL and so name another file.
    else if (bytes->find('\0') != std::string::npos)
      error("the name holds a NUL character");
    else
      return bytes;
    return std::nullopt;
  }

  void ticks(const Json& value, const TickGroup& group, Edits& edits) {
    if (!value.is_array()) return error("expected an array of names, found " + aType(value));
    for (const TickBit& tick : group.ticks) edits.ticks[static_cast<std::size_t>(&tick - kTicks.data())] = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_string()) {
        error("item " + std::to_string(i + 1) + " is " + aType(value[i]) + ", not a name");
        continue;
      }
      std::size_t tick = 0;
      if (std::string why = findTick(value[i].get_ref<const std::string&>(), group, tick); !why.empty())
        error(why);
      else
        edits.ticks[tick] = true;
    }
  }

  std::optional<int> entry(const Json& value, const char* list, std::optional<int> (*entryLabelled)(std::string_view),
                           std::string (*labels)()) {
    if (!value.is_string()) {
      error("expected a label, found " + aType(value));
      return std::nullopt;
    }
    const std::string& label = value.get_ref<const std::string&>();
    const std::optional<int> found = entryLabelled(label);
    const std::string shown = shownName(label);
    if (!found) error("'" + shown + "' is no " + list + "; the " + list + "s are: " + labels());
    return found;
  }

  const Json& object_;
  std::vector<std::string>& errors_;
  std::string where_;
  std::string key_;  // the key being read, as the errors name it
  bool ok_ = true;
};

}  // namespace

Document readDocument(std::string_view text) {
  Document document;
  Json root;
  try {
    root = Json::parse(text, keepParsed);
  } catch (const Json::parse_error& error) {
    // "[json.exception.parse_error.101] parse error at line 2, column 3: ..."
    const std::string what = error.what();
    const std::string shown = shownName(what.substr(what.find(']') + 2));
    document.errors.push_back("not JSON: " + shown);
    return document;
  }
  if (!root.is_array()) {
    document.errors.push_back("expected an array of objects, found " + aType(root));
    return document;
  }
  for (std::size_t i = 0; i < root.size(); ++i) {
    if (!root[i].is_object()) {
      document.errors.push_back("object " + std::to_string(i + 1) + ": expected an object, found " + aType(root[i]));
      continue;
    }
    if (std::optional<FileSettings> settings = ObjectReader(root[i], i + 1, document.errors).read())
      document.files.push_back(std::move(*settings));
  }
  if (!document.errors.empty()) document.files.clear();
  return document;
}

}  // namespace mhe
