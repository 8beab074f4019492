// The Windows decoder (the Windows Imaging Component) against the Linux one
// (libjpeg) on the 41 embedded pictures, whose Linux pixels the build wrote
// into jpeg-reference.rgb in the working folder, and its refusal of data
// that is no JPEG file.
//
// The pixels need not be equal. JPEG leaves the decoder free in two places:
// the inverse DCT, where decoders differ by a level or two anywhere, and the
// upsampling of the colour planes, where they differ most along sharp colour
// edges (Wine's WIC upsamples by scaled DCT as libjpeg 9 does, libjpeg-turbo
// by a triangle filter; Windows' own codec has its own). Measured under
// Wine 8 on our pictures: a mean difference of at most 1.9 levels and at most
// 0.5% of samples off by more than 16 (a few by up to 70). The test allows a
// mean of 2.5 levels and 1% of samples off by more than 16. The faults that
// matter lie far beyond: red and blue swapped gives a mean of 11.7 levels or
// more on every picture, rows shifted by one 4.1 or more, rows upside down
// more still.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/JpegDecoder.h"
#include "resources/Pictures.h"

using namespace mhe;

namespace {

// The reference file's pictures by name; empty when it cannot be read.
std::map<std::string, DecodedPicture> readReference() {
  std::map<std::string, DecodedPicture> pictures;
  std::ifstream in("jpeg-reference.rgb", std::ios::binary);
  std::string name;
  DecodedPicture picture;
  while (in >> name >> picture.width >> picture.height && in.get() == '\n') {
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3);
    if (!in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()))) break;
    pictures[name] = picture;
  }
  return pictures;
}

struct Difference {
  int largest = 0;      // of any one sample
  double mean = 0.0;    // over all samples
  double over16 = 0.0;  // the share of samples off by more than 16
};

Difference differenceOf(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  Difference difference;
  long long sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int d = std::abs(int{a[i]} - int{b[i]});
    difference.largest = std::max(difference.largest, d);
    sum += d;
    difference.over16 += d > 16 ? 1.0 : 0.0;
  }
  difference.over16 /= static_cast<double>(a.size());
  difference.mean = a.empty() ? 0.0 : static_cast<double>(sum) / static_cast<double>(a.size());
  return difference;
}

TEST(JpegDecoderWic, MatchesTheLinuxDecoder) {
  const std::map<std::string, DecodedPicture> reference = readReference();
  ASSERT_EQ(reference.size(), embeddedPictures().size()) << "jpeg-reference.rgb is missing or incomplete";
  for (const EmbeddedPicture& embedded : embeddedPictures()) {
    SCOPED_TRACE(embedded.name);
    const auto expected = reference.find(embedded.name);
    ASSERT_NE(expected, reference.end());
    const std::optional<DecodedPicture> decoded = decodeJpeg(embedded.jpeg);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->width, expected->second.width);
    ASSERT_EQ(decoded->height, expected->second.height);
    ASSERT_EQ(decoded->rgb.size(), expected->second.rgb.size());

    const std::optional<PictureSize> size = readJpegSize(embedded.jpeg);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, decoded->width);
    EXPECT_EQ(size->height, decoded->height);

    const Difference difference = differenceOf(decoded->rgb, expected->second.rgb);
    EXPECT_LE(difference.mean, 2.5) << "largest difference " << difference.largest;
    EXPECT_LE(difference.over16, 0.01) << "largest difference " << difference.largest;
  }
}

TEST(JpegDecoderWic, RefusesDataThatIsNoJpegFile) {
  const std::vector<unsigned char> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  const std::vector<unsigned char> gif{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  std::vector<unsigned char> noise(4096);
  std::uint32_t state = 12345;
  for (unsigned char& c : noise) {
    state = state * 1664525u + 1013904223u;
    c = static_cast<unsigned char>(state >> 24);
  }
  const std::span<const unsigned char> firstPicture = embeddedPictures().front().jpeg;
  const std::vector<unsigned char> onlyTheStart(firstPicture.begin(), firstPicture.begin() + 2);
  for (const auto& [what, data] :
       {std::pair{"empty", std::vector<unsigned char>{}}, std::pair{"PNG", png}, std::pair{"GIF", gif},
        std::pair{"noise", noise}, std::pair{"start of image only", onlyTheStart}}) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(decodeJpeg(data).has_value());
    EXPECT_FALSE(readJpegSize(data).has_value());
  }
}

}  // namespace
