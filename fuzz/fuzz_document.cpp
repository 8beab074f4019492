// Arbitrary bytes as the JSON document that apply reads, and as a file name
// printed on a terminal, in JSON and in base64.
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

// No byte that steers a terminal or ends a line.
bool printable(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // A document is either read whole or refused with its faults, each one
  // line.
  const Document document = readDocument(bytes);
  require(document.errors.empty() || document.files.empty());
  for (const std::string& error : document.errors) require(printable(error));
  for (const FileSettings& file : document.files)
    require(!file.path.empty() && file.path.find('\0') == std::string::npos);

  require(printable(shownName(bytes)));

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
