// The preview pictures as the window draws them: each decoded the first time
// it is shown, then kept.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "resources/Pictures.h"

namespace mhe {

// Decoded pixels as a device-independent bitmap takes them: 32-bit
// blue-green-red-unused, rows top to bottom.
struct BitmapPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> bgrx;
};

class PictureCache {
 public:
  // The decoded picture, or nullptr when its bytes cannot be decoded.
  const BitmapPixels* pixels(const EmbeddedPicture& picture);

 private:
  std::map<const EmbeddedPicture*, std::optional<BitmapPixels>> decoded_;
};

}  // namespace mhe
