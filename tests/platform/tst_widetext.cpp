// Text between UTF-8 and the UTF-16 of Windows' W functions.
#include <gtest/gtest.h>

#include "platform/WideText.h"

using namespace mhe;

// Letters from one to four UTF-8 bytes, so that each length of sequence and
// a surrogate pair (the last) show.
TEST(WideText, TextGoesBothWays) {
  const std::string utf8 = "Levels \xC3\xA9t\xC3\xA9 \xE6\xB0\xB4 \xF0\x9F\x8C\x8B.hdr";
  const std::wstring wide = L"Levels \u00E9t\u00E9 \u6C34 \U0001F30B.hdr";
  EXPECT_EQ(toWide(utf8), wide);
  EXPECT_EQ(toUtf8(wide), utf8);
  EXPECT_EQ(toWide(""), L"");
  EXPECT_EQ(toUtf8(L""), "");
}

TEST(WideText, BrokenTextBecomesReplacementCharacters) {
  EXPECT_EQ(toWide("a\xFF"
                   "b"),
            L"a\uFFFDb");
  EXPECT_EQ(toUtf8(std::wstring(L"a") + wchar_t(0xD800) + L"b"),
            "a\xEF\xBF\xBD"
            "b");
}
