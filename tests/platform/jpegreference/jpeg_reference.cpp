// Decodes JPEG files with the Linux decoder and writes their pixels into one
// file, each picture as a line "<name> <width> <height>" followed by its
// 24-bit RGB rows, top to bottom. The name is the file's, without folder and
// extension.
//   jpeg_reference OUTPUT PICTURE.jpg...
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/JpegDecoder.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: jpeg_reference OUTPUT PICTURE.jpg...\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::vector<unsigned char> jpeg(std::istreambuf_iterator<char>(in), {});
    const std::optional<mhe::DecodedPicture> picture = mhe::decodeJpeg(jpeg);
    if (!in || !picture) {
      std::cerr << "cannot decode " << argv[i] << "\n";
      return 1;
    }
    out << std::filesystem::path(argv[i]).stem().string() << ' ' << picture->width << ' ' << picture->height << '\n';
    out.write(reinterpret_cast<const char*>(picture->rgb.data()), static_cast<std::streamsize>(picture->rgb.size()));
  }
  return out.flush() ? 0 : 1;
}
