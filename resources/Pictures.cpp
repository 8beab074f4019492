#include "resources/Pictures.h"

#include <algorithm>

#include "platform/Text.h"

namespace mhe {

const EmbeddedPicture* findPicture(std::string_view name) {
  auto pictures = embeddedPictures();
  auto found = std::ranges::find_if(
      pictures, [&](const EmbeddedPicture& picture) { return equalsIgnoringAsciiCase(picture.name, name); });
  return found == pictures.end() ? nullptr : &*found;
}

}  // namespace mhe
