/*
 * Finds the record in a Wine prefix chosen from the process environment and returns its value as
 * text, together with that prefix's folder.
 */
#include "gamelocation/InstallRecord.h"

#include <array>
#include <utility>

#include "gamelocation/WinePrefixes.h"

namespace mhe {

std::optional<InstallRecord> readInstallRecord(std::string_view keyPath, std::string_view valueName) {
  PrefixSearch search(processEnvironment());
  const std::array<std::string_view, 1> values{valueName};
  std::optional<PrefixKey> found = findKeyInPrefixes(search, keyPath, values);
  if (!found) return std::nullopt;
  const WineValue* value = found->key.findValue(valueName);
  if (value == nullptr) return std::nullopt;
  // A value that exists but cannot be read still yields a record, marked UnreadableData, with its
  // prefix.
  if (!value->readable) return InstallRecord{{{}, FileError::UnreadableData}, std::move(found->prefix)};
  return InstallRecord{textOfValue(value->type, value->data), std::move(found->prefix)};
}

}  // namespace mhe
