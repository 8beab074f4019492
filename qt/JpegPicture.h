// A JPEG picture as the window carries it: the compressed bytes, decoded the
// first time the picture is drawn. A copy refers to the same bytes and
// decodes on its own, so drawing a copy never changes the original.
#pragma once

#include <optional>
#include <span>

#include <QImage>
#include <QSize>

namespace mhe {

class JpegPicture {
 public:
  JpegPicture() = default;
  explicit JpegPicture(std::span<const unsigned char> jpeg) : jpeg_(jpeg) {}

  bool isEmpty() const { return jpeg_.empty(); }

  // The size the header gives, without decoding; empty when unreadable.
  QSize size() const;

  // The decoded picture; a null image when the bytes cannot be decoded.
  const QImage& image() const;

  // The same bytes: the same picture.
  friend bool operator==(const JpegPicture& a, const JpegPicture& b) {
    return a.jpeg_.data() == b.jpeg_.data() && a.jpeg_.size() == b.jpeg_.size();
  }

 private:
  std::span<const unsigned char> jpeg_;
  mutable std::optional<QImage> image_;
};

}  // namespace mhe
