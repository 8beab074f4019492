// Feeds arbitrary bytes to the JPEG decoder: it must return, with a picture
// of the size it reports or with nothing, and never crash or leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/JpegDecoder.h"

using namespace mhe;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto picture = decodeJpeg({data, size});
  if (picture &&
      picture->rgb.size() != static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height) * 3) {
    std::abort();
  }
  return 0;
}
