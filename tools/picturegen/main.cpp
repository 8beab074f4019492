// Writes the editor's 41 preview pictures into a folder:
//   picturegen resources/pictures
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "JpegWriter.h"
#include "MapTexture.h"
#include "ObjectBank.h"

namespace {

// Each picture's JPEG must come to at most this many bytes; a picture that cannot is reported and
// not written.
constexpr std::size_t kMaxFileBytes = 4096;
constexpr int kFineness = 4;  // samples per pixel along each axis

bool writePicture(const std::filesystem::path& folder, const std::string& name, const char* look,
                  const picturegen::Canvas& picture, unsigned dotsPerInch) {
  // An empty result means no quality brings the picture within kMaxFileBytes.
  auto file = picturegen::compressToFit(picture, dotsPerInch, kMaxFileBytes);
  if (!file) {
    std::fprintf(stderr, "%s does not fit in %zu bytes\n", name.c_str(), kMaxFileBytes);
    return false;
  }
  std::ofstream out(folder / (name + ".jpg"), std::ios::binary);
  out.write(reinterpret_cast<const char*>(file->bytes.data()), static_cast<std::streamsize>(file->bytes.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", name.c_str());
    return false;
  }
  std::printf("%s.jpg  %4zu bytes  quality %d  %s\n", name.c_str(), file->bytes.size(), file->quality, look);
  return true;
}

// "t" and the texture number as two lower-case hexadecimal digits.
std::string mapTextureName(std::size_t number) {
  char name[8];
  std::snprintf(name, sizeof name, "t%02zx", number);
  return name;
}

std::string objectBankName(int code) {
  char name[8];
  // The bank code in at least two decimal digits after "o": code 7 gives "o07".
  std::snprintf(name, sizeof name, "o%02d", code);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: picturegen <output folder>\n");
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);

  bool ok = true;
  // One view, 135 by 120 pixels, is painted once for each palette.
  picturegen::IslandView island(135, 120, kFineness);
  for (std::size_t v = 0; v < picturegen::kMapPalettes.size(); ++v) {
    const picturegen::MapPalette& palette = picturegen::kMapPalettes[v];
    // The call comes before "&& ok" so a failed picture does not stop the rest from being written;
    // ok only remembers that one failed.
    ok = writePicture(folder, mapTextureName(v), palette.look, island.paint(palette), 96) && ok;
  }
  for (const picturegen::BankScene& bank : picturegen::kBankScenes) {
    ok = writePicture(folder, objectBankName(bank.code), bank.trees, picturegen::paintBank(bank, 132, 64, kFineness),
                      97) &&
         ok;
  }
  // Exit status 1 when any picture failed to fit or to be written.
  return ok ? 0 : 1;
}
