// Compresses a picture into the small baseline JPEG files the editor carries.
#pragma once

#include <optional>
#include <vector>

#include "Canvas.h"

namespace picturegen {

struct JpegFile {
  std::vector<unsigned char> bytes;
  int quality;
};

// Baseline, 8 bits, JFIF 1.01, YCbCr with 2 x 2 luma sampling, the density
// in dots per inch. Chooses the highest quality whose file has at most
// maxBytes; nothing when even the lowest tried quality is too big.
std::optional<JpegFile> compressToFit(const Canvas& picture, unsigned dotsPerInch, std::size_t maxBytes);

}  // namespace picturegen
