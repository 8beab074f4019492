// File names as morvane-hdr prints them: on a terminal, one name one line
// that cannot steer the terminal; in JSON, exactly, whatever bytes the name
// holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mhe {

// The name with every control character escaped: "\n", "\t" and "\r", and
// "\xHH" for each byte of any other control character (C0, DEL, C1, the
// bidirectional marks, embeddings, overrides and isolates) and of anything
// that is not UTF-8; a backslash is "\\" (on Windows, where it separates
// folders, it is printed as it is). Everything else is printed as it is.
std::string shownName(std::string_view name);

// The name as shownName gives it, appended to text.
void appendShownName(std::string& text, std::string_view name);

// True when text is well-formed UTF-8.
bool isUtf8(std::string_view text);

// Text as a JSON string, quotes included. Each byte that is not part of
// well-formed UTF-8 becomes U+FFFD.
void appendJsonString(std::string& json, std::string_view text);

// The text that appendJsonString writes, unquoted: each byte that is not part
// of well-formed UTF-8 replaced by U+FFFD.
std::string replacingNonUtf8(std::string_view text);

// Bytes in base64 (RFC 4648, with padding), and back; nothing for text that
// is not base64.
std::string toBase64(std::string_view bytes);
std::optional<std::string> fromBase64(std::string_view text);

}  // namespace mhe
