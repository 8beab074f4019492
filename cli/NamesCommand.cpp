#include <nlohmann/json.hpp>

#include "cli/Commands.h"
#include "cli/Names.h"
#include "cli/Report.h"

namespace mhe {
namespace {

// spells:
//   chkBlast                   Blast
//   ...
// map textures: 0 1 ... Z
// object banks: 1 2 3 4 5
std::string namesText() {
  std::string text;
  for (const TickGroup& group : kTickGroups) {
    appendLine(text, "", {group.name, ":"});
    for (const TickBit& tick : group.ticks)
      appendLine(text, "  ", {tickNames(static_cast<std::size_t>(&tick - kTicks.data()))});
  }
  for (const ListDescriptor& list : kListDescriptors) appendLine(text, "", {pluralName(list), ": ", labelsOf(list)});
  return text;
}

// {"ticks": [{"group": "spells", "control": "chkBlast", "caption": "Blast"},
// ...], "mapTextures": ["0", ...], "objectBanks": ["1", ...]}
std::string namesJson() {
  using Json = nlohmann::ordered_json;
  Json names;
  Json& ticks = names["ticks"] = Json::array();
  for (const TickGroup& group : kTickGroups)
    for (const TickBit& tick : group.ticks)
      ticks.push_back({{"group", group.name}, {"control", tick.control}, {"caption", tick.caption}});
  for (const ListDescriptor& list : kListDescriptors) {
    Json& labels = names[pluralKey(list)] = Json::array();
    for (const ListEntry& entry : list.entries) labels.push_back(entry.label);
  }
  return names.dump(2) + "\n";
}

}  // namespace

ExitStatus runNames(const NamesCommand& names, std::ostream& out) {
  out << (names.json ? namesJson() : namesText());
  return kAllDone;
}

}  // namespace mhe
