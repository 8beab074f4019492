// The window's two pick-only lists, cbObjectBank and cbMapTexture, and their
// entries.
#pragma once

#include <string>

namespace mhe {

enum class List { ObjectBank, MapTexture };

inline constexpr List kLists[] = {List::ObjectBank, List::MapTexture};

// The list's entries, top to bottom: the map textures labelled "0" to "Z",
// the object banks "1" to "5".
int entryCount(List list);
std::string entryLabel(List list, int entry);

}  // namespace mhe
