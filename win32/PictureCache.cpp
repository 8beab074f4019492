#include "win32/PictureCache.h"

#include <cstddef>

#include "platform/JpegDecoder.h"

namespace mhe {
namespace {

std::optional<BitmapPixels> toBitmap(const std::optional<DecodedPicture>& decoded) {
  if (!decoded || decoded->width <= 0 || decoded->height <= 0) return std::nullopt;
  const std::size_t count = static_cast<std::size_t>(decoded->width) * static_cast<std::size_t>(decoded->height);
  if (decoded->rgb.size() != 3 * count) return std::nullopt;
  BitmapPixels bitmap{decoded->width, decoded->height, {}};
  bitmap.bgrx.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t red = decoded->rgb[3 * i];
    const std::uint32_t green = decoded->rgb[3 * i + 1];
    const std::uint32_t blue = decoded->rgb[3 * i + 2];
    bitmap.bgrx.push_back(red << 16 | green << 8 | blue);
  }
  return bitmap;
}

}  // namespace

const BitmapPixels* PictureCache::pixels(const EmbeddedPicture& picture) {
  auto found = decoded_.find(&picture);
  if (found == decoded_.end()) found = decoded_.emplace(&picture, toBitmap(decodeJpeg(picture.jpeg))).first;
  return found->second ? &*found->second : nullptr;
}

}  // namespace mhe
