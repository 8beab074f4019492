#include "qt/JpegPicture.h"

#include "platform/JpegDecoder.h"

namespace mhe {

namespace {

QImage toImage(const DecodedPicture& decoded) {
  const QImage rows(decoded.rgb.data(), decoded.width, decoded.height, decoded.width * 3, QImage::Format_RGB888);
  return rows.copy();  // the decoded bytes go away with `decoded`
}

}  // namespace

QSize JpegPicture::size() const {
  const std::optional<PictureSize> size = readJpegSize(jpeg_);
  return size ? QSize(size->width, size->height) : QSize();
}

const QImage& JpegPicture::image() const {
  if (!image_) {
    const std::optional<DecodedPicture> decoded = decodeJpeg(jpeg_);
    image_ = decoded ? toImage(*decoded) : QImage();
  }
  return *image_;
}

}  // namespace mhe
