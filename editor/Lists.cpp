#include "editor/Lists.h"

#include <cstddef>

#include "levelheader/LevelHeader.h"

namespace mhe {
namespace {

bool isEntry(List list, int entry) { return entry >= 0 && entry < entryCount(list); }

}  // namespace

int entryCount(List list) {
  return list == List::MapTexture ? kMapTextureCount : static_cast<int>(kObjectBanks.size());
}

std::string entryLabel(List list, int entry) {
  if (!isEntry(list, entry)) return {};
  if (list == List::MapTexture) return mapTextureLabel(entry);
  return kObjectBanks[static_cast<std::size_t>(entry)].label;
}

}  // namespace mhe
