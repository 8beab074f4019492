// The quick scan of a registry file: whether any of its key lines may name
// an asked key, found by the lines' first bytes alone.
#include <algorithm>
#include <string>

#include "platform/Text.h"
#include "platform/WineRegistry.h"
#include "platform/WineRegistryBytes.h"
#include "platform/WineRegistryText.h"

namespace mhe {
namespace {

// Finds the key lines of a registry file without reading it line by line: a
// '[' where a line starts, after spaces, and the text after it. Whatever
// the loader reads as a key line is found here too (a line it takes as the
// continuation of a hex list may be found as well).
class KeyLineScanner {
 public:
  KeyLineScanner(RegistryBytes& bytes, std::size_t textBytes) : bytes_(bytes), textBytes_(textBytes) {}

  // Calls found(text) with the start of each key line's text after its '[',
  // at most textBytes bytes of it, until found returns true. False when
  // found never did or reading failed.
  template <typename Found>
  bool any(Found found) {
    bool lineStart = true;  // only spaces since the last line end
    std::string text;       // a key line's text that a block boundary cut
    bool collecting = false;
    for (;;) {
      const std::optional<std::string_view> next = bytes_.nextBlock();
      if (!next || next->empty()) return false;
      const std::string_view block = *next;
      if (collecting) {
        collecting = collect(block, text);
        if (!collecting && found(std::string_view(text))) return true;
      }
      // Key lines are found by their '[', far rarer than line ends.
      for (std::size_t at = block.find('['); at != std::string_view::npos; at = block.find('[', at + 1)) {
        if (!startsLine(block, at, lineStart)) continue;
        const std::string_view rest = block.substr(at + 1);
        const std::string_view whole = rest.substr(0, std::min(rest.find('\n'), textBytes_));
        if (whole.size() == textBytes_ || whole.size() < rest.size()) {
          if (found(whole)) return true;  // the text lies within this block
          continue;
        }
        text.clear();
        collecting = collect(rest, text);
        if (!collecting && found(std::string_view(text))) return true;
      }
      lineStart = startsLine(block, block.size(), lineStart);
    }
  }

 private:
  // Only spaces stand between the last line end before `at` and `at`;
  // lineStart tells whether that held at the block's start.
  static bool startsLine(std::string_view block, std::size_t at, bool lineStart) {
    while (at > 0 && block[at - 1] != '\n' && isAsciiSpace(block[at - 1])) --at;
    return at == 0 ? lineStart : block[at - 1] == '\n';
  }

  // Adds to text the bytes of bytes up to the line end, as far as textBytes
  // allows; true when the line goes on past bytes and more is wanted.
  bool collect(std::string_view bytes, std::string& text) const {
    const std::size_t lineEnd = std::min(bytes.find('\n'), bytes.size());
    const std::size_t wanted = textBytes_ - text.size();
    text.append(bytes.substr(0, std::min(lineEnd, wanted)));
    return lineEnd == bytes.size() && text.size() < textBytes_;
  }

  RegistryBytes& bytes_;
  std::size_t textBytes_;
};

}  // namespace

bool mightHoldKeys(const std::string& filePath, std::span<const std::string_view> keyPaths, ReadAllowance& allowance) {
  RegistryBytes bytes = RegistryBytes::ofFile(filePath, allowance);
  if (!bytes.isOpen()) return false;
  const KeyTextFilter filter(keyPaths);
  return KeyLineScanner(bytes, filter.longestText()).any([&filter](std::string_view text) {
    return filter.mightBeAsked(text);
  });
}

bool mightHoldKeys(const std::string& filePath, std::span<const std::string_view> keyPaths) {
  ReadAllowance oneFile(kMaxRegistryFileBytes);
  return mightHoldKeys(filePath, keyPaths, oneFile);
}

}  // namespace mhe
