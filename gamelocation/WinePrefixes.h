// The Wine prefixes a Windows program may have been installed into, and the
// search of them for a key of the machine's registry. A player who sets no
// WINEPREFIX may have installed the game with plain Wine or through any of
// the game launchers, each of which keeps prefixes of its own.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "gamelocation/SearchBudget.h"
#include "gamelocation/WineRegistry.h"

namespace mhe {

// What the search depends on in the process's environment; empty when unset.
struct PrefixEnvironment {
  std::string home;        // HOME
  std::string winePrefix;  // WINEPREFIX
};

// HOME and WINEPREFIX of this process.
PrefixEnvironment processEnvironment();

// The Wine prefixes, lazily, as canonical paths (links resolved), in the
// order to search them:
// - when WINEPREFIX is an absolute path, that prefix alone: the user chose it;
// - else ~/.wine, then the prefixes of Steam (Proton), Lutris, Heroic,
//   Bottles and PlayOnLinux, in that order, each launcher's sorted by path.
// A folder that does not exist is left out, and so is one reached a second
// time (~/.steam/steam is mostly a link to ~/.local/share/Steam). None when
// neither WINEPREFIX nor HOME is an absolute path. A launcher's files are
// read only when the search comes to that launcher, one file at a time.
// Launcher files that cannot be read, are larger than 1 MiB or are malformed
// are passed over; paths in them may start with "~" or "$HOME", and a
// relative one is taken from the home folder, where a launcher started from
// the desktop runs. Nothing is written.
//
// The whole search, every listing and every file read, runs under one
// budget (see gamelocation/SearchBudget.h) whose time starts when the search is
// made; once it runs out the search ends, as if no prefix followed.
class PrefixSearch {
 public:
  explicit PrefixSearch(PrefixEnvironment environment, SearchLimits limits = {},
                        MonotonicClock clock = &std::chrono::steady_clock::now);

  // Calls visit(prefix) for each prefix in turn until it returns true; false
  // when it never did.
  bool visit(const std::function<bool(const std::string& prefix)>& visit);

  // What every read of the search takes from.
  SearchBudget& budget() { return budget_; }

  SearchUse used() const { return budget_.used(); }

  // What the launchers' readers use of the search; see the .cpp file.
  class Launchers;

 private:
  PrefixEnvironment environment_;
  SearchBudget budget_;
  std::unordered_set<std::string> visited_;
};

// All the prefixes a search visits.
std::vector<std::string> winePrefixes(const PrefixEnvironment& environment);

// A key of the machine's registry as one prefix's system.reg holds it.
struct PrefixKey {
  std::string prefix;
  WineKey key;
};

// The key at `path` (under "Software", ASCII) in the first prefix of the
// search whose key holds one of the values asked for; failing that, in the
// first prefix that has the key at all. In each prefix the key is taken from
// the 32-bit view (under Software\Wow6432Node, in a 64-bit prefix) when that
// is there and holds one of the values, else from the key itself, the 64-bit
// view, when that holds one, else from the view that has the key. Of a
// system.reg only the key's own lines are read (see gamelocation/WineRegistry.h);
// a file larger than kMaxRegistryFileBytes is passed over.
std::optional<PrefixKey> findKeyInPrefixes(PrefixSearch& search, std::string_view path,
                                           std::span<const std::string_view> valueNames);

}  // namespace mhe
