#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/Commands.h"
#include "cli/Report.h"

namespace mhe {
namespace {

using Json = nlohmann::ordered_json;

std::string commaList(const std::vector<std::string>& items) {
  if (items.empty()) return "none";
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

void printPlain(const std::string& path, const ReadResult& result, std::ostream& out) {
  const HeaderView view = decodeHeader(result.header);
  out << path << "\n  size: " << result.file.size << " bytes\n";
  for (const TickGroup& group : kTickGroups)
    out << "  " << group.name << ": " << commaList(tickedCaptions(view, group)) << '\n';
  out << "  map texture: " << mapTextureText(view) << "\n  object bank: " << objectBankText(view) << '\n';
  const std::vector<std::string> notes = saveNotes(result.header, view, result.file.size);
  if (notes.empty())
    out << "  saving in the window changes nothing\n";
  else
    out << "  saving in the window:\n";
  for (const std::string& note : notes) out << "    " << note << '\n';
}

// The keys stay as they are, so that scripts can rely on them.
Json jsonOf(const std::string& path, const ReadResult& result) {
  const LevelHeader& read = result.header;
  const std::uint64_t size = result.file.size;
  const HeaderView view = decodeHeader(read);
  Json object = {{"file", path}, {"size", size}};
  for (const TickGroup& group : kTickGroups) object[group.name] = tickedCaptions(view, group);
  object["mapTexture"] = mapTextureText(view);
  object["objectBank"] = objectBankText(view);
  object["fields"] = {{"spells", read.spells},
                      {"buildings", read.buildings},
                      {"mapTexture", read.mapTexture},
                      {"objectBank", read.objectBank},
                      {"miscFlags", read.miscFlags}};

  Json unowned = Json::object();
  for (const TickGroup& group : kTickGroups) unowned[group.name] = unownedBits(read, group.field);
  Json secondBit = Json::array();
  for (const TickBit& tick : kTicks)
    if (bitsReadNotWritten(read, tick) != 0) secondBit.push_back(tick.caption);
  object["saving"] = {{"changesFields", encodeHeader(view) != read},
                      {"unownedBits", unowned},
                      {"readFromSecondBit", secondBit},
                      {"mapTextureWithoutEntry", !mapTextureEntry(read.mapTexture)},
                      {"objectBankWithoutEntry", !objectBankEntry(read.objectBank)},
                      {"sizeNot616", size != kLevelHeaderSize},
                      {"sizeAfter", std::max(size, kFieldsEnd)},
                      {"notes", saveNotes(read, view, size)}};
  return object;
}

}  // namespace

// JSON: one array, one object per line.
ExitStatus runShow(const ShowCommand& show, std::ostream& out, std::ostream& errors) {
  ExitStatus status = kAllDone;
  bool first = true;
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
      out << (first ? "\n" : ",\n") << jsonOf(path, result).dump(-1, ' ', false, Json::error_handler_t::replace);
    } else {
      out << (first ? "" : "\n");
      printPlain(path, result, out);
    }
    first = false;
  }
  if (show.json) out << (first ? "]\n" : "\n]\n");
  return status;
}

}  // namespace mhe
