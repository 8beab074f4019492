// Which preview picture belongs to which list entry. Pictures are named as
// the window's hidden holders are: "t" and the map texture's number, "o" and
// the object bank's code in the file, each as two hexadecimal digits.
#pragma once

#include <optional>
#include <string>

namespace mhe {

// "t00" to "t23" for entries 0 to 35; nothing for no entry (-1).
std::optional<std::string> mapTexturePictureName(int entry);

// "o00", "o03" to "o06" for entries 0 to 4; nothing for no entry (-1).
std::optional<std::string> objectBankPictureName(int entry);

// What a preview shows, for screen readers: "Map texture 7", "Object bank 3",
// naming the entry as its list labels it; empty for no entry.
std::string mapTextureDescription(int entry);
std::string objectBankDescription(int entry);

}  // namespace mhe
