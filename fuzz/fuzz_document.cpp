// Arbitrary bytes as the JSON document that apply reads, and as a file name
// printed on a terminal, in JSON and in base64.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/Document.h"
#include "cli/FileNames.h"

using namespace mhe;

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

// No byte that steers a terminal or ends a line, and no mark, embedding,
// override or isolate of bidirectional text.
bool printable(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  for (const std::string_view bidi : {"\u061C", "\u200E", "\u200F", "\u202A", "\u202B", "\u202C", "\u202D", "\u202E",
                                      "\u2066", "\u2067", "\u2068", "\u2069"})
    if (text.find(bidi) != std::string_view::npos) return false;
  return true;
}

bool sameFiles(const Document& a, const Document& b) {
  return std::ranges::equal(a.files, b.files, [](const FileSettings& x, const FileSettings& y) {
    return x.path == y.path && x.edits.ticks == y.edits.ticks && x.edits.selections == y.edits.selections;
  });
}

// The name that shownName printed: its escapes undone.
std::string unescaped(std::string_view shown) {
  std::string name;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != '\\') {
      name += shown[i];
      continue;
    }
    const char escape = shown.at(++i);
    if (escape == 'x') {
      name += static_cast<char>(std::stoi(std::string(shown.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      name += escape == 'n' ? '\n' : escape == 't' ? '\t' : escape == 'r' ? '\r' : escape;
    }
  }
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // A document is either read whole or refused with its faults, each one
  // line, a hundred at most and the line that says the reading stopped.
  const Document document = readDocument(bytes);
  require(document.errors.empty() || document.files.empty());
  require(document.errors.size() <= 101);
  for (const std::string& error : document.errors) require(printable(error));
  for (const FileSettings& file : document.files)
    require(!file.path.empty() && file.path.find('\0') == std::string::npos);
  // The reader of plain JSON reads what it reads as nlohmann's parser does.
  const Document fully = readDocumentFully(bytes);
  require(document.errors == fully.errors && sameFiles(document, fully));

  // A name prints as one line that cannot steer the terminal, and no two
  // names print alike.
  const std::string shown = shownName(bytes);
  require(printable(shown) && unescaped(shown) == bytes);

  // JSON gives back the name, bytes that are not UTF-8 replaced; base64 the
  // bytes.
  std::string json;
  appendJsonString(json, bytes);
  const std::string replaced = replacingNonUtf8(bytes);
  require(isUtf8(replaced) && isUtf8(bytes) == (replaced == bytes));
  require(nlohmann::json::parse(json).get<std::string>() == replaced);
  require(fromBase64(toBase64(bytes)) == bytes);
  return 0;
}
