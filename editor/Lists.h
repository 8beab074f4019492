// The window's pick-only lists (kListDescriptors): their entries, and the
// picture each entry shows in the list's preview.
#pragma once

#include <string>

#include "levelheader/LevelHeader.h"
#include "resources/Pictures.h"

namespace mhe {

// The list's entries, top to bottom: the map textures labelled "0" to "Z",
// the object banks "1" to "5".
int entryCount(List list);
std::string entryLabel(List list, int entry);

// The picture the list's preview shows for an entry: the list's picture
// letter and the entry's code in the file as two hexadecimal digits (entry
// "A" of the map textures shows t0a, entry "2" of the object banks o03).
// Nothing for no entry (-1).
const EmbeddedPicture* previewPicture(List list, int entry);

// What the preview shows, for screen readers: "Map texture 7", "Object bank
// 3", naming the entry as its list labels it; empty for no entry.
std::string previewDescription(List list, int entry);

}  // namespace mhe
