// One preview picture carried inside the program, under the name of its list
// entry's holder (t0a, o03). It is decoded the first time it is asked for and
// never changes afterwards.
#pragma once

#include <optional>
#include <span>

#include <QImage>
#include <QObject>

#include "resources/Pictures.h"

class PictureHolder : public QObject {
  Q_OBJECT

 public:
  PictureHolder(const EmbeddedPicture& source, QObject* parent);

  // A null image when the carried data cannot be decoded.
  const QImage& picture() const;

 private:
  std::span<const unsigned char> jpeg_;
  mutable std::optional<QImage> picture_;
};
