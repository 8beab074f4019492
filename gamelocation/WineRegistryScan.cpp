// The quick scan of a registry file for the key lines that may start an
// asked key (see KeyLineFinder in gamelocation/WineRegistryText.h).
#include <algorithm>

#include "platform/Text.h"
#include "gamelocation/WineRegistryText.h"

namespace mhe {
namespace {

// Where the spaces before `at` on its line start.
std::size_t afterLineEnd(std::string_view block, std::size_t at) {
  while (at > 0 && block[at - 1] != '\n' && isAsciiSpace(block[at - 1])) --at;
  return at;
}

}  // namespace

KeyLineFinder::KeyLineFinder(const KeyTextFilter& filter) : filter_(filter), pattern_("[" + filter.shared()) {
  // Horspool's search: where the byte under the pattern's last one stands
  // in the pattern, the pattern moves on to put it there; a byte it does not
  // hold moves it on by its whole length.
  skip_.fill(pattern_.size());
  for (std::size_t i = 0; i + 1 < pattern_.size(); ++i) {
    const char c = pattern_[i];
    skip_[static_cast<unsigned char>(c)] = pattern_.size() - 1 - i;
    if (c >= 'a' && c <= 'z') skip_[static_cast<unsigned char>(c - 'a' + 'A')] = pattern_.size() - 1 - i;
  }
}

std::size_t KeyLineFinder::search(std::string_view block, std::size_t from) const {
  const std::size_t last = pattern_.size() - 1;
  for (std::size_t at = from; at + last < block.size(); at += skip_[static_cast<unsigned char>(block[at + last])]) {
    std::size_t i = last;
    while (i > 0 && lowerAscii(block[at + i]) == pattern_[i]) --i;
    if (i == 0 && block[at] == '[') return at;
  }
  return std::string_view::npos;
}

std::optional<std::size_t> KeyLineFinder::find(std::string_view block, bool lineStart) const {
  for (std::size_t at = search(block, 0); at != std::string_view::npos; at = search(block, at + 1)) {
    if (!startsLine(block, at, lineStart)) continue;
    const std::string_view rest = block.substr(at + 1);
    const std::string_view text = rest.substr(0, std::min(rest.find('\n'), filter_.longestText()));
    const bool cutShort = text.size() == rest.size() && text.size() < filter_.longestText();
    if (cutShort || filter_.mightBeAsked(text)) return afterLineEnd(block, at);
  }
  return std::nullopt;
}

bool KeyLineFinder::startsLine(std::string_view block, std::size_t at, bool lineStart) {
  const std::size_t line = afterLineEnd(block, at);
  return line == 0 ? lineStart : block[line - 1] == '\n';
}

}  // namespace mhe
