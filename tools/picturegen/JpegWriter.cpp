/*
 * Encodes a Canvas as an in-memory JPEG with libjpeg and searches for a quality that fits a byte
 * budget. compressToFit converts the canvas to 8-bit RGB once. It then calls compress at each
 * quality from 95 down to 20 and returns the first file no larger than maxBytes, together with
 * that quality.
 */
#include "JpegWriter.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace picturegen {

namespace {

constexpr int kHighestQuality = 95;
constexpr int kLowestQuality = 20;

std::vector<unsigned char> compress(const std::vector<unsigned char>& rgb, int width, int height, unsigned dotsPerInch,
                                    int quality) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);  // our own pictures: a failure here is a bug, exit is fine
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // jpeg_finish_compress fills in buffer and size; the bytes are copied out before buffer is
  // released with std::free.
  jpeg_mem_dest(&cinfo, &buffer, &size);

  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);  // YCbCr, Y 2 x 2 and Cb, Cr 1 x 1, JFIF 1.01
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.optimize_coding = TRUE;  // Huffman tables fitted to the picture; still baseline
  // In JFIF a density unit of 1 means dots per inch.
  cinfo.density_unit = 1;
  cinfo.X_density = static_cast<UINT16>(dotsPerInch);
  cinfo.Y_density = static_cast<UINT16>(dotsPerInch);

  jpeg_start_compress(&cinfo, TRUE);
  auto stride = static_cast<std::size_t>(width) * 3;
  // Writes one row per call; each row starts at next_scanline times the stride of the tightly
  // packed RGB bytes.
  while (cinfo.next_scanline < cinfo.image_height) {
    auto* row = const_cast<unsigned char*>(rgb.data() + cinfo.next_scanline * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);

  std::vector<unsigned char> file(buffer, buffer + size);
  std::free(buffer);
  return file;
}

}  // namespace

std::optional<JpegFile> compressToFit(const Canvas& picture, unsigned dotsPerInch, std::size_t maxBytes) {
  std::vector<unsigned char> rgb = picture.toRgbBytes();
  // Trying from the highest quality downwards makes the first fit the best one. This is at most 76
  // full compressions, and it returns nothing if even quality 20 is too big.
  for (int quality = kHighestQuality; quality >= kLowestQuality; --quality) {
    std::vector<unsigned char> file = compress(rgb, picture.width(), picture.height(), dotsPerInch, quality);
    if (file.size() <= maxBytes) return JpegFile{std::move(file), quality};
  }
  return std::nullopt;
}

}  // namespace picturegen
