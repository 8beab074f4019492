#include "editor/PictureHolder.h"

#include "platform/JpegDecoder.h"

namespace {

QImage toImage(const DecodedPicture& decoded) {
  const QImage rows(decoded.rgb.data(), decoded.width, decoded.height, decoded.width * 3,
                    QImage::Format_RGB888);
  return rows.copy();  // the decoded bytes go away with `decoded`
}

}  // namespace

PictureHolder::PictureHolder(const EmbeddedPicture& source, QObject* parent)
    : QObject(parent), jpeg_(source.jpeg) {
  setObjectName(QString::fromLatin1(source.name));
}

const QImage& PictureHolder::picture() const {
  if (!picture_) {
    const std::optional<DecodedPicture> decoded = decodeJpeg(jpeg_);
    picture_ = decoded ? toImage(*decoded) : QImage();
  }
  return *picture_;
}
