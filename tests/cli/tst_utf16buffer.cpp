// What morvane-hdr writes to a Windows console: UTF-8 in, UTF-16 out, in
// pieces that never cut a character, whatever the sizes of the writes and
// wherever the stream is flushed; a failed write fails the stream.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ConsoleOutput.h"
#include "platform/WideText.h"

namespace {

// Sequences of one, two, three and four bytes, over three buffers' length.
std::string mixedText() {
  std::string text;
  while (text.size() < 3 * 4096 + 100)
    text += "level \xCE\xB5\xCF\x80\xCE\xAF\xCF\x80\xCE\xB5\xCE\xB4\xCE\xBF \xE5\x85\xB3 \xF0\x9F\x8C\x8D\n";
  return text;
}

// The pieces a buffer writes of `text`, given in slices of `step` bytes and
// flushed after every third slice; the buffer ends with the last.
std::vector<std::wstring> piecesWritten(const std::string& text, std::size_t step) {
  std::vector<std::wstring> pieces;
  mhe::Utf16Buffer buffer([&pieces](std::wstring_view piece) {
    pieces.emplace_back(piece);
    return true;
  });
  std::ostream out(&buffer);
  for (std::size_t at = 0, slice = 0; at < text.size(); at += step, ++slice) {
    out << std::string_view(text).substr(at, step);
    if (slice % 3 == 2) out.flush();
  }
  return pieces;
}

TEST(Utf16Buffer, piecesNeverCutACharacter) {
  const std::string text = mixedText();
  for (const std::size_t step : {1u, 2u, 3u, 5u, 4095u, 4096u, 4097u, 20000u}) {
    std::wstring all;
    for (const std::wstring& piece : piecesWritten(text, step)) {
      EXPECT_EQ(piece.find(L'\uFFFD'), std::wstring::npos) << "slices of " << step;
      all += piece;
    }
    EXPECT_EQ(all, mhe::toWide(text)) << "slices of " << step;
  }
}

TEST(Utf16Buffer, bytesThatAreNotUtf8ComeOutAsReplacementCharacters) {
  struct Case {
    std::string text;
    std::wstring written;
  };
  const Case cases[] = {
      {"a\xFF"
       "b",
       L"a\uFFFDb"},
      {"a\xCE", L"a\uFFFD"},  // a sequence still cut when the buffer ends
  };
  for (const Case& c : cases) {
    std::wstring all;
    for (const std::wstring& piece : piecesWritten(c.text, 1)) all += piece;
    EXPECT_EQ(all, c.written);
  }
}

TEST(Utf16Buffer, aFailedWriteFailsTheStream) {
  mhe::Utf16Buffer buffer([](std::wstring_view) { return false; });
  std::ostream out(&buffer);
  out << "level01.hdr: written\n";
  EXPECT_FALSE(out.flush());
}

}  // namespace
