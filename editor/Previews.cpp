#include "editor/Previews.h"

#include <cstddef>
#include <cstdio>

#include "levelheader/LevelHeader.h"

namespace mhe {
namespace {

std::string pictureName(char letter, unsigned value) {
  char name[8];
  std::snprintf(name, sizeof name, "%c%02x", letter, value);
  return name;
}

}  // namespace

std::optional<std::string> mapTexturePictureName(int entry) {
  if (entry < 0 || entry >= kMapTextureCount) return std::nullopt;
  return pictureName('t', static_cast<unsigned>(entry));
}

std::optional<std::string> objectBankPictureName(int entry) {
  if (entry < 0 || entry >= static_cast<int>(kObjectBanks.size())) return std::nullopt;
  return pictureName('o', kObjectBanks[static_cast<std::size_t>(entry)].code);
}

std::string mapTextureDescription(int entry) {
  if (entry < 0 || entry >= kMapTextureCount) return {};
  return "Map texture " + mapTextureLabel(entry);
}

std::string objectBankDescription(int entry) {
  if (entry < 0 || entry >= static_cast<int>(kObjectBanks.size())) return {};
  return std::string("Object bank ") + kObjectBanks[static_cast<std::size_t>(entry)].label;
}

}  // namespace mhe
