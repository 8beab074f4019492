// The preview pictures carried inside the program: one per holder, each a
// small baseline JFIF file of its preview's size, and found by name without
// regard to the case of ASCII letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "levelheader/LevelHeader.h"
#include "resources/Pictures.h"

using namespace mhe;

namespace {

// What the headers of a JPEG file say, read marker by marker up to the scan.
struct JpegHeaders {
  std::string fault;  // empty when the headers read cleanly
  std::string jfif;   // "version unit xdensity ydensity", e.g. "1.01 1 96 96"
  std::vector<std::string> frameMarkers;
  int precision = 0;
  int width = 0;
  int height = 0;
  std::string components;  // "id:sampling" for each, e.g. "1:22 2:11 3:11"
};

// printf into a string.
template <typename... Values>
std::string formatted(const char* format, Values... values) {
  char text[64];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

bool isFrameMarker(int marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

JpegHeaders fault(const std::string& what) {
  JpegHeaders h;
  h.fault = what;
  return h;
}

JpegHeaders readHeaders(std::span<const unsigned char> b) {
  JpegHeaders h;
  auto word = [&](std::size_t at) { return b[at] << 8 | b[at + 1]; };
  if (b.size() < 2 || b[0] != 0xFF || b[1] != 0xD8) return fault("no start of image");
  std::size_t at = 2;
  while (true) {
    if (at + 4 > b.size() || b[at] != 0xFF) return fault(formatted("no marker at %zu", at));
    int marker = b[at + 1];
    if (marker == 0xDA) return h;  // the scan begins
    auto length = static_cast<std::size_t>(word(at + 2));
    if (length < 2 || at + 2 + length > b.size()) return fault(formatted("bad length at %zu", at));
    std::span<const unsigned char> s = b.subspan(at + 4, length - 2);
    if (marker == 0xE0 && s.size() >= 12 && std::equal(s.begin(), s.begin() + 5, "JFIF")) {
      h.jfif = formatted("%d.%02d %d %d %d", s[5], s[6], s[7], s[8] << 8 | s[9], s[10] << 8 | s[11]);
    }
    if (isFrameMarker(marker)) {
      if (s.size() < 6 || s.size() < 6 + 3 * std::size_t{s[5]}) return fault("short frame header");
      h.frameMarkers.push_back(formatted("%X", marker));
      h.precision = s[0];
      h.height = s[1] << 8 | s[2];
      h.width = s[3] << 8 | s[4];
      for (std::size_t c = 0; c < s[5]; ++c)
        h.components += formatted(c == 0 ? "%d:%02x" : " %d:%02x", s[6 + 3 * c], s[7 + 3 * c]);
    }
    at += 2 + length;
  }
}

// "t" and the map texture number as two lower-case hexadecimal digits.
std::string mapTextureHolder(int number) { return formatted("t%02x", number); }

// "o" and the object bank code as two decimal digits.
std::string objectBankHolder(int code) { return formatted("o%02d", code); }

// Every picture a baseline JFIF file of its preview's size, small.
TEST(PictureSet, Format) {
  struct Row {
    std::string name;
    int width;
    int height;
    const char* jfif;
  };
  std::vector<Row> rows;
  for (const ListEntry& texture : kMapTextures)
    rows.push_back({mapTextureHolder(texture.code), 135, 120, "1.01 1 96 96"});
  for (const ListEntry& bank : kObjectBanks) rows.push_back({objectBankHolder(bank.code), 132, 64, "1.01 1 97 97"});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const EmbeddedPicture* picture = findPicture(row.name);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->name, row.name);
    EXPECT_LE(picture->jpeg.size(), 4096u);
    const JpegHeaders h = readHeaders(picture->jpeg);
    EXPECT_EQ(h.fault, "");
    EXPECT_EQ(h.jfif, row.jfif);
    EXPECT_EQ(h.frameMarkers, std::vector<std::string>{"C0"});  // baseline, and only one frame
    EXPECT_EQ(h.precision, 8);
    EXPECT_EQ(h.width, row.width);
    EXPECT_EQ(h.height, row.height);
    EXPECT_EQ(h.components, "1:22 2:11 3:11");  // Y, Cb, Cr; luma sampled 2 x 2
  }
}

TEST(PictureSet, HoldsOnePicturePerHolder) {
  std::vector<std::string> names;
  for (const EmbeddedPicture& picture : embeddedPictures()) names.emplace_back(picture.name);
  std::vector<std::string> expected;
  for (const ListEntry& texture : kMapTextures) expected.push_back(mapTextureHolder(texture.code));
  for (const ListEntry& bank : kObjectBanks) expected.push_back(objectBankHolder(bank.code));
  EXPECT_EQ(names, expected);
}

TEST(PictureSet, PicturesAllDiffer) {
  const std::span<const EmbeddedPicture> pictures = embeddedPictures();
  for (std::size_t i = 0; i < pictures.size(); ++i)
    for (std::size_t j = i + 1; j < pictures.size(); ++j)
      EXPECT_FALSE(std::ranges::equal(pictures[i].jpeg, pictures[j].jpeg))
          << pictures[i].name << " and " << pictures[j].name << " are the same";
}

TEST(PictureSet, LookupIgnoresAsciiCase) {
  struct Row {
    const char* asked;
    const char* found;  // empty: nothing found
  };
  const Row rows[] = {
      {"t0a", "t0a"},
      {"t0A", "t0a"},
      {"T23", "t23"},
      {"T1F", "t1f"},
      {"O06", "o06"},
      // past the last texture, no selection, a bank code with no picture,
      // one digit short, a trailing space, nothing
      {"t24", ""},
      {"tFFFFFFFF", ""},
      {"o01", ""},
      {"t0", ""},
      {"t00 ", ""},
      {"", ""},
  };
  for (const Row& row : rows) {
    const EmbeddedPicture* picture = findPicture(row.asked);
    EXPECT_EQ(picture != nullptr ? std::string(picture->name) : std::string(), row.found) << row.asked;
  }
}

}  // namespace
