#include "cli/Names.h"

#include <algorithm>
#include <array>

#include "levelheader/LevelHeader.h"
#include "platform/Text.h"

namespace mhe {
namespace {

// What is compared of a name: its ASCII letters and digits, in lower case.
std::string key(std::string_view name) {
  std::string kept;
  for (const char c : name) {
    const char lower = lowerAscii(c);
    if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) kept += lower;
  }
  return kept;
}

// The keys of every tick's caption and control name, made once: a document
// names ticks thousands of times.
struct TickKeys {
  std::string caption;
  std::string control;
};
const std::array<TickKeys, kTickCount>& tickKeys() {
  static const std::array<TickKeys, kTickCount> keys = [] {
    std::array<TickKeys, kTickCount> made;
    for (std::size_t i = 0; i < kTickCount; ++i) made[i] = {key(kTicks[i].caption), key(kTicks[i].control)};
    return made;
  }();
  return keys;
}

// The ticks for which matches(caption key, control key) holds.
template <typename Match>
std::vector<std::size_t> ticksWhere(Match matches) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < kTickCount; ++i)
    if (matches(tickKeys()[i].caption, tickKeys()[i].control)) found.push_back(i);
  return found;
}

template <typename Labels>
std::optional<int> entryLabelled(std::string_view label, std::size_t count, Labels labelOf) {
  for (std::size_t entry = 0; entry < count; ++entry)
    if (equalsIgnoringAsciiCase(label, labelOf(entry))) return static_cast<int>(entry);
  return std::nullopt;
}

template <typename Labels>
std::string labels(std::size_t count, Labels labelOf) {
  std::string text;
  for (std::size_t entry = 0; entry < count; ++entry) {
    if (entry > 0) text += ' ';
    text += labelOf(entry);
  }
  return text;
}

std::string mapTextureLabelOf(std::size_t entry) { return mapTextureLabel(static_cast<int>(entry)); }
std::string objectBankLabelOf(std::size_t entry) { return kObjectBanks[entry].label; }

}  // namespace

std::vector<std::size_t> ticksNamed(std::string_view name) {
  const std::string wanted = key(name);
  if (wanted.empty()) return {};
  const std::vector<std::size_t> exact = ticksWhere(
      [&](const std::string& caption, const std::string& control) { return caption == wanted || control == wanted; });
  if (!exact.empty()) return exact;
  return ticksWhere([&](const std::string& caption, const std::string& control) {
    return caption.starts_with(wanted) || control.starts_with(wanted);
  });
}

std::string tickNames(std::size_t tick) {
  const auto longest =
      std::ranges::max(kTicks, {}, [](const TickBit& other) { return std::string_view(other.control).size(); });
  std::string names = kTicks[tick].control;
  names.resize(std::string_view(longest.control).size() + 2, ' ');
  return names + kTicks[tick].caption;
}

std::optional<int> mapTextureEntryLabelled(std::string_view label) {
  return entryLabelled(label, kMapTextureCount, mapTextureLabelOf);
}

std::optional<int> objectBankEntryLabelled(std::string_view label) {
  return entryLabelled(label, kObjectBanks.size(), objectBankLabelOf);
}

std::string mapTextureLabels() { return labels(kMapTextureCount, mapTextureLabelOf); }
std::string objectBankLabels() { return labels(kObjectBanks.size(), objectBankLabelOf); }

}  // namespace mhe
