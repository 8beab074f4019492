// The Wine prefixes a Windows program may have been installed into, and the
// search of their registries. A player who sets no WINEPREFIX may have
// installed the game with plain Wine or through any of the game launchers,
// each of which keeps prefixes of its own.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace mhe {

// What the search depends on in the process's environment; empty when unset.
struct PrefixEnvironment {
  std::string home;        // HOME
  std::string winePrefix;  // WINEPREFIX
};

// HOME and WINEPREFIX of this process.
PrefixEnvironment processEnvironment();

// The folders of the Wine prefixes to search, in the order to search them,
// as canonical paths (links resolved):
// - when WINEPREFIX is an absolute path, that prefix alone: the user chose it;
// - else ~/.wine, then the prefixes of Steam (Proton), Lutris, Heroic,
//   Bottles and PlayOnLinux, in that order, each launcher's sorted by path.
// A folder that does not exist is left out, and so is one reached a second
// time (~/.steam/steam is mostly a link to ~/.local/share/Steam). Empty when
// neither WINEPREFIX nor HOME is an absolute path. Launcher files that cannot
// be read, are larger than 1 MiB or are malformed are passed over; paths in
// them may start with "~" or "$HOME", and a relative one is taken from the
// home folder, where a launcher started from the desktop runs. Nothing is
// written.
std::vector<std::string> winePrefixes(const PrefixEnvironment& environment);

// A key of HKEY_LOCAL_MACHINE and the prefix whose system.reg holds it.
struct FoundKey {
  std::string prefix;
  platform::RegistryKey key;
};

// Looks at HKEY_LOCAL_MACHINE\<keyPath> in each prefix in turn, as the 32-bit
// program sees it (see RegistryKey), and returns the first whose key holds a
// value named `valueName`, whatever its type. Prefixes without that value,
// and those whose system.reg cannot be read, are passed over.
std::optional<FoundKey> findLocalMachineValue(std::span<const std::string> prefixes, std::string_view keyPath,
                                              std::string_view valueName);

}  // namespace mhe
