// One preview picture carried inside the program, under the name of its list
// entry's holder (t0a, o03). It never changes; a preview takes a copy.
#pragma once

#include <QObject>

#include "qt/JpegPicture.h"
#include "resources/Pictures.h"

namespace mhe {

class PictureHolder : public QObject {
  Q_OBJECT

 public:
  PictureHolder(const EmbeddedPicture& source, QObject* parent);

  const JpegPicture& picture() const { return picture_; }

 private:
  const JpegPicture picture_;
};

}  // namespace mhe
