#include "resources/Pictures.h"

#include <algorithm>

namespace {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

}  // namespace

const EmbeddedPicture* findPicture(std::string_view name) {
  auto pictures = embeddedPictures();
  auto found = std::ranges::find_if(
      pictures, [&](const EmbeddedPicture& picture) { return sameIgnoringAsciiCase(picture.name, name); });
  return found == pictures.end() ? nullptr : &*found;
}
