// One preview picture carried inside the program, under the name of its list
// entry's holder (t0a, o03). It is decoded the first time it is drawn, and
// then kept; a preview only points at it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/JpegDecoder.h"
#include "resources/Pictures.h"

namespace mhe {

// Decoded pixels as a device-independent bitmap takes them: 32-bit
// blue-green-red-unused, rows top to bottom.
struct BitmapPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> bgrx;
};

class PictureHolder {
 public:
  explicit PictureHolder(const EmbeddedPicture& source) : source_(&source) {}

  std::string_view name() const { return source_->name; }

  // The size its header gives, without decoding; nothing when unreadable.
  std::optional<PictureSize> size() const;

  // The decoded picture, or nullptr when it cannot be decoded.
  const BitmapPixels* pixels() const;

 private:
  const EmbeddedPicture* source_;
  mutable std::optional<std::optional<BitmapPixels>> decoded_;  // outer: tried yet
};

}  // namespace mhe
