#include "resources/Pictures.h"

#include <algorithm>

#include "platform/Text.h"

namespace mhe {

const EmbeddedPicture* findPicture(std::string_view name) {
  auto pictures = embeddedPictures();
  // The iterator form, for the C++ library of the web build.
  auto found = std::find_if(pictures.begin(), pictures.end(), [&](const EmbeddedPicture& picture) {
    return equalsIgnoringAsciiCase(picture.name, name);
  });
  return found == pictures.end() ? nullptr : &*found;
}

}  // namespace mhe
