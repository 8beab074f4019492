// Our libjpeg decoder against TurboJPEG's decode of the same bytes, and its
// behaviour on data that is not a whole JPEG file.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/JpegDecoder.h"
#include "resources/Pictures.h"

using namespace mhe;

namespace {

// TurboJPEG with the same choices as ours: RGB, fancy upsampling and the
// accurate integer inverse DCT.
std::optional<DecodedPicture> referenceDecode(std::span<const unsigned char> jpeg) {
  tjhandle handle = tjInitDecompress();
  if (!handle) return std::nullopt;
  DecodedPicture picture;
  int subsampling = 0;
  int colourspace = 0;
  bool ok = tjDecompressHeader3(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &picture.width,
                                &picture.height, &subsampling, &colourspace) == 0;
  if (ok) {
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
    ok = tjDecompress2(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), picture.rgb.data(), picture.width,
                       0, picture.height, TJPF_RGB, TJFLAG_ACCURATEDCT) == 0;
  }
  tjDestroy(handle);
  if (!ok) return std::nullopt;
  return picture;
}

std::string pictureBytes(const char* name) {
  const EmbeddedPicture* picture = findPicture(name);
  if (!picture) return {};
  return std::string(reinterpret_cast<const char*>(picture->jpeg.data()), picture->jpeg.size());
}

std::span<const unsigned char> asBytes(const std::string& data) {
  return {reinterpret_cast<const unsigned char*>(data.data()), data.size()};
}

// Where the frame header (SOF0) of a JPEG file begins.
std::size_t frameHeaderAt(const std::string& jpeg) { return jpeg.find("\xFF\xC0"); }

std::string noise(std::size_t size) {
  std::string data(size, '\0');
  std::uint32_t state = 12345;
  for (char& c : data) {
    state = state * 1664525U + 1013904223U;
    c = static_cast<char>(state >> 24);
  }
  return data;
}

TEST(JpegDecoder, MatchesTheReferenceDecode) {
  for (const EmbeddedPicture& picture : embeddedPictures()) {
    SCOPED_TRACE(picture.name);
    const std::optional<DecodedPicture> ours = decodeJpeg(picture.jpeg);
    const std::optional<DecodedPicture> reference = referenceDecode(picture.jpeg);
    ASSERT_TRUE(reference.has_value());
    ASSERT_TRUE(ours.has_value());
    EXPECT_EQ(ours->width, reference->width);
    EXPECT_EQ(ours->height, reference->height);
    const std::optional<PictureSize> size = readJpegSize(picture.jpeg);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, reference->width);
    EXPECT_EQ(size->height, reference->height);
    ASSERT_EQ(ours->rgb.size(), reference->rgb.size());
    for (std::size_t i = 0; i < ours->rgb.size(); ++i) {
      if (ours->rgb[i] == reference->rgb[i]) continue;
      const std::size_t pixel = i / 3;
      const auto width = static_cast<std::size_t>(ours->width);
      FAIL() << "pixel (" << pixel % width << ", " << pixel / width << ") differs";
    }
  }
}

TEST(JpegDecoder, RefusesDamagedData) {
  const std::string whole = pictureBytes("t00");
  const std::size_t frame = frameHeaderAt(whole);
  ASSERT_NE(frame, std::string::npos);
  std::string zeroWidth = whole;
  zeroWidth[frame + 7] = '\0';  // the width's two bytes follow length, precision and height
  zeroWidth[frame + 8] = '\0';

  struct Row {
    const char* what;
    std::string data;
  };
  const Row rows[] = {
      {"empty", ""},
      {"one byte", std::string("\xFF", 1)},
      {"start of image only", std::string("\xFF\xD8", 2)},
      {"text", "this is not a picture\n"},
      {"PNG signature", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)},
      {"noise", noise(4096)},
      {"start of image, then noise", std::string("\xFF\xD8", 2) + noise(4096)},
      {"cut inside the headers", whole.substr(0, frame + 6)},
      {"cut in the middle of the scan", whole.substr(0, whole.size() / 2)},
      {"scan cut short, then end of image", whole.substr(0, whole.size() / 2) + std::string("\xFF\xD9", 2)},
      {"end of image missing", whole.substr(0, whole.size() - 2)},
      {"zero width", zeroWidth},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_FALSE(decodeJpeg(asBytes(row.data)).has_value());
    readJpegSize(asBytes(row.data));  // may or may not find a size, but returns
  }
}

}  // namespace
