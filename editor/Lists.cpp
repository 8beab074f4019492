#include "editor/Lists.h"

#include <cstddef>
#include <cstdio>

#include "levelheader/LevelHeader.h"

namespace mhe {
namespace {

bool isEntry(List list, int entry) { return entry >= 0 && entry < entryCount(list); }

// The code an entry stands for in the file: the map texture's number, the
// object bank's code.
unsigned fileValue(List list, int entry) {
  if (list == List::MapTexture) return static_cast<unsigned>(entry);
  return kObjectBanks[static_cast<std::size_t>(entry)].code;
}

}  // namespace

int entryCount(List list) {
  return list == List::MapTexture ? kMapTextureCount : static_cast<int>(kObjectBanks.size());
}

std::string entryLabel(List list, int entry) {
  if (!isEntry(list, entry)) return {};
  if (list == List::MapTexture) return mapTextureLabel(entry);
  return kObjectBanks[static_cast<std::size_t>(entry)].label;
}

const EmbeddedPicture* previewPicture(List list, int entry) {
  if (!isEntry(list, entry)) return nullptr;
  char name[8];
  std::snprintf(name, sizeof name, "%c%02x", list == List::MapTexture ? 't' : 'o', fileValue(list, entry));
  return findPicture(name);
}

std::string previewDescription(List list, int entry) {
  if (!isEntry(list, entry)) return {};
  return (list == List::MapTexture ? "Map texture " : "Object bank ") + entryLabel(list, entry);
}

}  // namespace mhe
