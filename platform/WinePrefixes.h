// The Wine prefixes a Windows program may have been installed into. A player who sets no WINEPREFIX may have
// installed the game with plain Wine or through any of the game launchers,
// each of which keeps prefixes of its own.
#pragma once

#include <string>
#include <vector>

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

}  // namespace mhe
