// The keys of a file's object in the JSON that show writes and apply reads,
// said once for both: show writes them in this order, and apply knows a key
// by its name here.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "levelheader/LevelHeader.h"

namespace mhe {

// What a key holds. apply reads the file's name and the settings; the size,
// the fields, what saving changes and a failure's error describe the file as
// it was read, and are allowed but not read.
enum class KeyRole { File, FileBytes, Size, Group, List, Fields, Saving, Error };

struct DocumentKey {
  std::string_view name;
  KeyRole role;
  const TickGroup* group = nullptr;      // a Group key: the ticks it lists
  const ListDescriptor* list = nullptr;  // a List key: the list whose label it gives
};

inline constexpr std::array<DocumentKey, 6 + kTickGroups.size() + kListCount> kDocumentKeys = [] {
  std::array<DocumentKey, 6 + kTickGroups.size() + kListCount> keys{};
  std::size_t count = 0;
  keys[count++] = {"file", KeyRole::File};
  keys[count++] = {"fileBytes", KeyRole::FileBytes};
  keys[count++] = {"size", KeyRole::Size};
  for (const TickGroup& group : kTickGroups) keys[count++] = {group.name, KeyRole::Group, &group};
  for (const ListDescriptor& list : kListDescriptors) keys[count++] = {list.key, KeyRole::List, nullptr, &list};
  keys[count++] = {"fields", KeyRole::Fields};
  keys[count++] = {"saving", KeyRole::Saving};
  keys[count++] = {"error", KeyRole::Error};
  return keys;
}();

// The key of that name; nullptr for a name that is no key.
constexpr const DocumentKey* documentKey(std::string_view name) {
  for (const DocumentKey& key : kDocumentKeys)
    if (key.name == name) return &key;
  return nullptr;
}

}  // namespace mhe
