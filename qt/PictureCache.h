// The preview pictures as the window draws them: each decoded the first time
// it is shown, then kept.
#pragma once

#include <map>

#include <QImage>

#include "resources/Pictures.h"

namespace mhe {

class PictureCache {
 public:
  // The decoded picture; a null image when its bytes cannot be decoded.
  const QImage& image(const EmbeddedPicture& picture);

 private:
  std::map<const EmbeddedPicture*, QImage> images_;
};

}  // namespace mhe
