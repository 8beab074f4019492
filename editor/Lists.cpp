#include "editor/Lists.h"

#include <cstddef>
#include <cstdio>

namespace mhe {
namespace {

bool isEntry(List list, int entry) { return entry >= 0 && entry < entryCount(list); }

const ListEntry& entryOf(List list, int entry) { return descriptor(list).entries[static_cast<std::size_t>(entry)]; }

}  // namespace

int entryCount(List list) { return static_cast<int>(descriptor(list).entries.size()); }

std::string entryLabel(List list, int entry) {
  if (!isEntry(list, entry)) return {};
  return std::string(entryOf(list, entry).label);
}

const EmbeddedPicture* previewPicture(List list, int entry) {
  if (!isEntry(list, entry)) return nullptr;
  char name[8];
  std::snprintf(name, sizeof name, "%c%02x", descriptor(list).pictureLetter, unsigned{entryOf(list, entry).code});
  return findPicture(name);
}

std::string previewDescription(List list, int entry) {
  if (!isEntry(list, entry)) return {};
  std::string description = descriptor(list).name;
  description[0] = static_cast<char>(description[0] - 'a' + 'A');
  return description + " " + entryLabel(list, entry);
}

}  // namespace mhe
