// The game's installation record: a value of a key of HKEY_LOCAL_MACHINE,
// read in the 32-bit view the 32-bit game sees first, then in the 64-bit
// view, the first that holds the value. On Windows that is the system
// registry (see platform/Registry.h). On Linux, where the game runs under
// Wine, it is the system.reg of a Wine prefix, of which a readable file is
// enough: $WINEPREFIX when it is set, else the first of the prefixes that
// plain Wine and the game launchers keep (see gamelocation/WinePrefixes.h)
// whose key holds the value. Nothing is ever written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Registry.h"

namespace mhe {

struct InstallRecord {
  // The value as text, or why it cannot be read as text (see
  // RegistryKey::readString).
  RegistryText value;
  // Where the record was read: on Linux the folder of its Wine prefix, whose
  // drives a path stored in it names (see localPathOf); empty on Windows.
  std::string origin;
};

// The value `valueName` of the key at `keyPath` (a path under "Software",
// ASCII); nothing when no key holds it.
std::optional<InstallRecord> readInstallRecord(std::string_view keyPath, std::string_view valueName);

}  // namespace mhe
