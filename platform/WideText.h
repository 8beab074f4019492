// Text between the editor's UTF-8 and the UTF-16 of Windows' W functions.
// Windows only.
#pragma once

#include <string>
#include <string_view>

namespace mhe {

// The UTF-16 form of UTF-8 text. Bytes that are not UTF-8 become U+FFFD.
std::wstring toWide(std::string_view utf8);

// The UTF-8 form of UTF-16 text. A lone surrogate becomes U+FFFD.
std::string toUtf8(std::wstring_view wide);

}  // namespace mhe
