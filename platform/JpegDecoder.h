// Decodes a JPEG file held in memory to full-scale 24-bit RGB: on Linux with
// libjpeg (fancy upsampling and its accurate integer inverse DCT), on Windows
// with the system's own codec, the Windows Imaging Component, whose pixels
// may differ from libjpeg's by a few levels.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace mhe {

struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;  // width * height * 3 bytes, rows top to bottom
};

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The picture's size as its header gives it, without decoding the picture;
// nothing when the header cannot be read.
std::optional<PictureSize> readJpegSize(std::span<const unsigned char> jpeg);

// The decoded picture, or nothing when the data is not a JPEG file the
// decoder can decode to RGB. libjpeg also refuses a file damaged anywhere (a
// truncated file included). Never ends the process, never prints.
std::optional<DecodedPicture> decodeJpeg(std::span<const unsigned char> jpeg);

}  // namespace mhe
