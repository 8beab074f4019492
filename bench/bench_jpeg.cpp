// Decoding all 41 preview pictures: our libjpeg decoder side by side with
// TurboJPEG's decode of the same bytes, with the same output (RGB, fancy
// upsampling, accurate integer inverse DCT).
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <vector>

#include "platform/JpegDecoder.h"
#include "resources/Pictures.h"

using namespace mhe;

namespace {

void setItems(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(embeddedPictures().size()));
}

void ourDecoder(benchmark::State& state) {
  for (auto _ : state) {
    for (const EmbeddedPicture& picture : embeddedPictures()) {
      auto decoded = decodeJpeg(picture.jpeg);
      if (!decoded) state.SkipWithError(picture.name);
      benchmark::DoNotOptimize(decoded);
    }
  }
  setItems(state);
}

// Decodes one picture into a buffer of its own, as a caller of TurboJPEG would.
bool turboDecode(tjhandle handle, const EmbeddedPicture& picture) {
  const auto size = static_cast<unsigned long>(picture.jpeg.size());
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(handle, picture.jpeg.data(), size, &width, &height, &subsampling, &colourspace) != 0) {
    return false;
  }
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  bool ok =
      tjDecompress2(handle, picture.jpeg.data(), size, rgb.data(), width, 0, height, TJPF_RGB, TJFLAG_ACCURATEDCT) == 0;
  benchmark::DoNotOptimize(rgb.data());
  return ok;
}

void turboJpegOneHandle(benchmark::State& state) {
  tjhandle handle = tjInitDecompress();
  for (auto _ : state) {
    for (const EmbeddedPicture& picture : embeddedPictures()) {
      if (!turboDecode(handle, picture)) state.SkipWithError(picture.name);
    }
  }
  tjDestroy(handle);
  setItems(state);
}

void turboJpegHandlePerPicture(benchmark::State& state) {
  for (auto _ : state) {
    for (const EmbeddedPicture& picture : embeddedPictures()) {
      tjhandle handle = tjInitDecompress();
      if (!turboDecode(handle, picture)) state.SkipWithError(picture.name);
      tjDestroy(handle);
    }
  }
  setItems(state);
}

}  // namespace

BENCHMARK(ourDecoder)->Name("decode 41 pictures/our libjpeg decoder");
BENCHMARK(turboJpegOneHandle)->Name("decode 41 pictures/TurboJPEG, one handle");
BENCHMARK(turboJpegHandlePerPicture)->Name("decode 41 pictures/TurboJPEG, a handle per picture");

BENCHMARK_MAIN();
