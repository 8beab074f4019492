#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/Commands.h"
#include "cli/Report.h"

namespace mhe {
namespace {

using Json = nlohmann::ordered_json;

// "Blast, Fire Storm", or "none".
std::string captionList(const LevelSettings& view, const TickGroup& group) {
  std::string text;
  for (const std::string_view caption : tickedCaptions(view, group)) (text += text.empty() ? "" : ", ") += caption;
  return text.empty() ? "none" : text;
}

// The block of one file, made as one string.
std::string plainBlock(const std::string& path, const ReadResult& result) {
  const LevelSettings view = decodeHeader(result.header);
  std::string text;
  text.reserve(1024);
  appendLine(text, "", {path});
  appendLine(text, "  ", {"size: ", std::to_string(result.file.size), " bytes"});
  for (const TickGroup& group : kTickGroups) appendLine(text, "  ", {group.name, ": ", captionList(view, group)});
  appendLine(text, "  ", {"map texture: ", mapTextureText(view)});
  appendLine(text, "  ", {"object bank: ", objectBankText(view)});
  std::string notes;
  notes.reserve(1024);
  appendSaveNotes(notes, "    ", result.header, view, result.file.size);
  appendLine(text, "  ", {notes.empty() ? "saving in the window changes nothing" : "saving in the window:"});
  text += notes;
  return text;
}

// Sets every value of a file's object. The keys stay as they are, so that
// scripts can rely on them; the object is made once and filled for each file
// in turn, so that its keys are not made again for every one.
void fillJson(Json& object, const std::string& path, const ReadResult& result) {
  const LevelHeader& read = result.header;
  const std::uint64_t size = result.file.size;
  const LevelSettings view = decodeHeader(read);
  object["file"] = path;
  object["size"] = size;
  for (const TickGroup& group : kTickGroups) object[group.name] = tickedCaptions(view, group);
  object["mapTexture"] = mapTextureText(view);
  object["objectBank"] = objectBankText(view);

  Json& fields = object["fields"];
  fields["spells"] = read.spells;
  fields["buildings"] = read.buildings;
  fields["mapTexture"] = read.mapTexture;
  fields["objectBank"] = read.objectBank;
  fields["miscFlags"] = read.miscFlags;

  Json& saving = object["saving"];
  saving["changesFields"] = encodeHeader(view) != read;
  for (const TickGroup& group : kTickGroups) saving["unownedBits"][group.name] = unownedBits(read, group.field);
  Json& secondBit = saving["readFromSecondBit"] = Json::array();
  for (const TickBit& tick : kTicks)
    if (bitsReadNotWritten(read, tick) != 0) secondBit.push_back(tick.caption);
  saving["mapTextureWithoutEntry"] = !mapTextureEntry(read.mapTexture);
  saving["objectBankWithoutEntry"] = !objectBankEntry(read.objectBank);
  saving["sizeNot616"] = size != kLevelHeaderSize;
  saving["sizeAfter"] = std::max(size, kFieldsEnd);
}

}  // namespace

// JSON: one array, one object per line.
ExitStatus runShow(const ShowCommand& show, std::ostream& out, std::ostream& errors) {
  ExitStatus status = kAllDone;
  bool first = true;
  Json object;
  if (show.json) out << '[';
  for (const std::string& path : show.files) {
    const ReadResult result = readLevelHeader(path, [](std::uint64_t) { return true; });
    if (result.outcome != ReadOutcome::Read) {
      errors << failureLine(path, result);
      status = kSomeFileFailed;
      continue;
    }
    if (show.json) {
      // A file name that is not UTF-8 gets U+FFFD for its odd bytes.
      fillJson(object, path, result);
      out << (first ? "\n" : ",\n") << object.dump(-1, ' ', false, Json::error_handler_t::replace);
    } else {
      out << (first ? "" : "\n") << plainBlock(path, result);
    }
    first = false;
  }
  if (show.json) out << (first ? "]\n" : "\n]\n");
  return status;
}

}  // namespace mhe
