/*
 * Reads the record from the local machine registry, opened read-only for just this value; a key
 * without the value gives nothing, and origin stays empty.
 */
#include "gamelocation/InstallRecord.h"

#include <array>

namespace mhe {

std::optional<InstallRecord> readInstallRecord(std::string_view keyPath, std::string_view valueName) {
  const std::array<std::string_view, 1> values{valueName};
  const std::optional<RegistryKey> key = RegistryKey::openLocalMachineReadOnly(keyPath, values);
  if (!key || !key->valueExists(valueName)) return std::nullopt;
  return InstallRecord{key->readString(valueName), {}};
}

}  // namespace mhe
