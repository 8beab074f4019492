#include "cli/Names.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "cli/FileNames.h"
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

// The ticks each caption or control key names exactly, in order, made once:
// most names in a document are whole captions.
const std::unordered_map<std::string, std::vector<std::size_t>>& ticksByKey() {
  static const std::unordered_map<std::string, std::vector<std::size_t>> byKey = [] {
    std::unordered_map<std::string, std::vector<std::size_t>> made;
    for (std::size_t i = 0; i < kTickCount; ++i)
      for (const std::string* tickKey : {&tickKeys()[i].caption, &tickKeys()[i].control})
        if (std::vector<std::size_t>& ticks = made[*tickKey]; ticks.empty() || ticks.back() != i) ticks.push_back(i);
    return made;
  }();
  return byKey;
}

// The ticks for which matches(caption key, control key) holds.
template <typename Match>
std::vector<std::size_t> ticksWhere(Match matches) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < kTickCount; ++i)
    if (matches(tickKeys()[i].caption, tickKeys()[i].control)) found.push_back(i);
  return found;
}

// How many letters must be put in, left out, changed or swapped with the
// next to make one text the other.
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1), d[i - 1][j] + 1, d[i][j - 1] + 1});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

// Close enough to be a slip of the keyboard: a third of the letters, at
// least one, at most three.
bool closeEnough(std::size_t distance, std::string_view typed) {
  return distance <= std::clamp<std::size_t>(typed.size() / 3, 1, 3);
}

// Of count candidates, the one at the least distance from wanted, when that
// is close enough; the first of equals.
template <typename Distance>
std::optional<std::size_t> closestIndex(const std::string& wanted, std::size_t count, Distance distanceTo) {
  if (wanted.empty()) return std::nullopt;
  std::optional<std::size_t> best;
  std::size_t bestDistance = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t distance = distanceTo(wanted, i);
    if (!best || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best && closeEnough(bestDistance, wanted) ? best : std::nullopt;
}

}  // namespace

std::vector<std::size_t> ticksNamed(std::string_view name) {
  const std::string wanted = key(name);
  if (wanted.empty()) return {};
  if (const auto exact = ticksByKey().find(wanted); exact != ticksByKey().end()) return exact->second;
  return ticksWhere([&](const std::string& caption, const std::string& control) {
    return caption.starts_with(wanted) || control.starts_with(wanted);
  });
}

std::optional<std::size_t> tickCloseTo(std::string_view name) {
  return closestIndex(key(name), kTickCount, [](const std::string& wanted, std::size_t i) {
    return std::min(editDistance(wanted, key(kTicks[i].caption)), editDistance(wanted, key(kTicks[i].control)));
  });
}

std::optional<std::string_view> closestOf(std::string_view typed, const std::vector<std::string_view>& candidates) {
  const std::optional<std::size_t> closest =
      closestIndex(key(typed), candidates.size(),
                   [&](const std::string& wanted, std::size_t i) { return editDistance(wanted, key(candidates[i])); });
  if (!closest) return std::nullopt;
  return candidates[*closest];
}

std::string tickKinds() {
  std::string kinds;
  for (std::size_t i = 0; i < kTickGroups.size(); ++i)
    (kinds += i == 0 ? "" : i + 1 == kTickGroups.size() ? " or " : ", ") += kTickGroups[i].bitsOf;
  return kinds;
}

std::string tickNames(std::size_t tick) {
  const auto longest =
      std::ranges::max(kTicks, {}, [](const TickBit& other) { return std::string_view(other.control).size(); });
  std::string names = kTicks[tick].control;
  names.resize(std::string_view(longest.control).size() + 2, ' ');
  return names + kTicks[tick].caption;
}

std::optional<int> entryLabelled(const ListDescriptor& list, std::string_view label) {
  for (std::size_t entry = 0; entry < list.entries.size(); ++entry)
    if (equalsIgnoringAsciiCase(label, list.entries[entry].label)) return static_cast<int>(entry);
  return std::nullopt;
}

std::string labelsOf(const ListDescriptor& list) {
  std::string text;
  for (const ListEntry& entry : list.entries) (text += text.empty() ? "" : " ") += entry.label;
  return text;
}

std::string pluralName(const ListDescriptor& list) { return std::string(list.name) + "s"; }
std::string pluralKey(const ListDescriptor& list) { return std::string(list.key) + "s"; }

std::string noEntryLabelled(const ListDescriptor& list, std::string_view label) {
  return std::string("'")
      .append(shownName(label))
      .append("' is no ")
      .append(list.name)
      .append("; the ")
      .append(pluralName(list))
      .append(" are: ")
      .append(labelsOf(list));
}

}  // namespace mhe
