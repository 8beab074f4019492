#include "qt/PictureCache.h"

#include <optional>

#include "platform/JpegDecoder.h"

namespace mhe {
namespace {

QImage decoded(const EmbeddedPicture& picture) {
  const std::optional<DecodedPicture> rgb = decodeJpeg(picture.jpeg);
  if (!rgb) return {};
  const QImage rows(rgb->rgb.data(), rgb->width, rgb->height, rgb->width * 3, QImage::Format_RGB888);
  return rows.copy();  // the decoded bytes go away with `rgb`
}

}  // namespace

const QImage& PictureCache::image(const EmbeddedPicture& picture) {
  const auto found = images_.find(&picture);
  if (found != images_.end()) return found->second;
  return images_.emplace(&picture, decoded(picture)).first->second;
}

}  // namespace mhe
