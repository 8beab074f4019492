// The preview pictures carried inside the program: one JPEG file per holder,
// named as the holder is (t00 to t23 for the map textures, o00 and o03 to o06
// for the object banks).
#pragma once

#include <span>
#include <string_view>

namespace mhe {

struct EmbeddedPicture {
  const char* name;
  std::span<const unsigned char> jpeg;
};

// All 41 pictures: the map textures in number order, then the object banks.
std::span<const EmbeddedPicture> embeddedPictures();

// The picture whose name equals name when ASCII letters are compared without
// regard to case ("t0A" finds t0a); nullptr when no picture has that name.
const EmbeddedPicture* findPicture(std::string_view name);

}  // namespace mhe
