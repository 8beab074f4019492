#include "gamelocation/WinePrefixes.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>

#include "gamelocation/LauncherFiles.h"
#include "gamelocation/SmallFile.h"

namespace mhe {
namespace {

// A launcher's settings file is a few kilobytes: a libraryfolders.vdf that
// lists every game of a large Steam library stays well under 100 KiB. A
// larger file than this is none of theirs and is passed over unread, so a
// stray huge file costs no time or memory.
constexpr std::size_t kLauncherFileLimit = std::size_t{1} << 20;

// Where the launchers keep their prefixes and settings, below the home folder.
constexpr std::array<std::string_view, 3> kSteamRoots{
    ".steam/steam", ".local/share/Steam",
    ".var/app/com.valvesoftware.Steam/.local/share/Steam",  // Flatpak
};
constexpr std::string_view kSteamLibraryFolders = "steamapps/libraryfolders.vdf";  // below a Steam root
constexpr std::string_view kSteamCompatData = "steamapps/compatdata";              // below a library
constexpr std::string_view kProtonPrefix = "pfx";  // below a game's folder of compatdata
constexpr std::array<std::string_view, 2> kLutrisGames{
    ".config/lutris/games",
    ".local/share/lutris/games",  // older installs
};
constexpr std::string_view kHeroicGamesConfig = ".config/heroic/GamesConfig";
constexpr std::string_view kHeroicDefaultPrefixes = "Games/Heroic/Prefixes/default";
constexpr std::array<std::string_view, 2> kBottles{
    ".local/share/bottles/bottles",
    ".var/app/com.usebottles.bottles/data/bottles/bottles",  // Flatpak
};
constexpr std::string_view kPlayOnLinux = ".PlayOnLinux/wineprefix";
constexpr std::string_view kPlainWine = ".wine";

bool isAbsolute(std::string_view path) { return path.starts_with('/'); }

std::string below(std::string_view folder, std::string_view name) {
  return std::string(folder) + "/" + std::string(name);
}

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

// What the launchers' readers use of a search: its home folder, and its
// budget, which every listing and every file read takes from. Each launcher
// hands its prefixes to offer(), which visits them.
class PrefixSearch::Launchers {
 public:
  Launchers(PrefixSearch& search, const std::function<bool(const std::string&)>& visit)
      : search_(search), visit_(visit) {}

  const std::string& home() const { return search_.environment_.home; }

  // The canonical path of a folder, counted as an entry read; nothing when
  // the path names none, or the budget is spent.
  std::optional<std::string> lookUp(const std::string& path) {
    if (!search_.budget_.takeEntry()) return std::nullopt;
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(path, error);
    if (error || !std::filesystem::is_directory(canonical, error)) return std::nullopt;
    return canonical.string();
  }

  // The names in a folder but hidden ones, as "*" matches them, sorted; none
  // when it cannot be listed. Every name read counts as an entry, hidden ones
  // too; the listing stops where the budget runs out, and once it has, no
  // folder is opened.
  std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (runOut()) return names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end;
         !error && entry != end && search_.budget_.takeEntry(); entry.increment(error)) {
      std::string name = entry->path().filename().string();
      if (!name.starts_with('.')) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // "<folder>/*"
  std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> paths;
    for (const std::string& name : namesIn(folder)) paths.push_back(below(folder, name));
    return paths;
  }

  // The text of a launcher's file, when it is a small regular file and the
  // budget holds its bytes; once the budget is spent, no file is opened.
  std::optional<std::string> read(const std::string& path) {
    if (runOut()) return std::nullopt;
    const RegularFile file = RegularFile::open(path, kLauncherFileLimit);
    if (!file.isOpen() || !search_.budget_.takeBytes(file.size())) return std::nullopt;
    return readWhole(file);
  }

  // A path as a launcher's file writes it, made absolute: "~", "$HOME" and
  // "${HOME}" stand for the home folder, and a relative path lies in it.
  // Nothing for an empty path, one holding a NUL, another user's home ("~me")
  // or another variable.
  std::optional<std::string> pathFrom(std::string_view written) const {
    if (written.empty() || written.find('\0') != std::string_view::npos) return std::nullopt;
    if (isAbsolute(written)) return std::string(written);
    for (const std::string_view homeName : {"~", "$HOME", "${HOME}"}) {
      if (written == homeName) return home();
      if (written.starts_with(homeName) && written[homeName.size()] == '/') {
        return home() + std::string(written.substr(homeName.size()));
      }
    }
    if (written.starts_with('~') || written.starts_with('$')) return std::nullopt;
    return below(home(), written);
  }

  // Visits one launcher's prefixes, sorted: those of the candidates that
  // exist and were not visited before. True when the visit decided.
  bool offer(const std::vector<std::string>& candidates) {
    std::vector<std::string> prefixes;
    for (const std::string& candidate : candidates) {
      std::optional<std::string> folder = lookUp(candidate);
      if (folder && search_.visited_.insert(*folder).second) prefixes.push_back(std::move(*folder));
    }
    std::sort(prefixes.begin(), prefixes.end());
    return std::ranges::any_of(prefixes,
                               [this](const std::string& prefix) { return !runOut() && visit_(prefix); });
  }

  bool runOut() { return search_.budget_.runOut(); }

 private:
  PrefixSearch& search_;
  const std::function<bool(const std::string&)>& visit_;
};

namespace {

using Launchers = PrefixSearch::Launchers;

// The folders among `paths` that exist, each once, in the order given.
std::vector<std::string> distinctFolders(Launchers& launchers, const std::vector<std::string>& paths) {
  std::vector<std::string> folders;
  std::unordered_set<std::string> seen;
  for (const std::string& path : paths) {
    std::optional<std::string> folder = launchers.lookUp(path);
    if (folder && seen.insert(*folder).second) folders.push_back(std::move(*folder));
  }
  return folders;
}

// --- Each launcher's prefixes, in no particular order ---------------------

bool plainWine(Launchers& launchers) { return launchers.offer({below(launchers.home(), kPlainWine)}); }

// Each Steam root is a library, and its libraryfolders.vdf names the others.
// A library is looked up as soon as it is named, so that of a file naming
// many only those that may be looked at are kept, each once. (Their order
// does not matter: the prefixes are sorted.)
bool steam(Launchers& launchers) {
  std::vector<std::string> roots;
  for (const std::string_view root : kSteamRoots) roots.push_back(below(launchers.home(), root));
  std::set<std::string> libraries;
  const auto add = [&](std::optional<std::string> library) {
    if (library) libraries.insert(std::move(*library));
  };
  for (const std::string& root : distinctFolders(launchers, roots)) {
    add(root);
    const std::optional<std::string> vdf = launchers.read(below(root, kSteamLibraryFolders));
    if (!vdf) continue;
    forEachSteamLibraryPath(*vdf, [&](const std::string& written) {
      const std::optional<std::string> path = launchers.pathFrom(written);
      add(path ? launchers.lookUp(*path) : std::nullopt);
    });
  }
  std::vector<std::string> prefixes;
  for (const std::string& library : libraries) {
    for (const std::string& game : launchers.entriesOf(below(library, kSteamCompatData))) {
      prefixes.push_back(below(game, kProtonPrefix));
    }
  }
  return launchers.offer(prefixes);
}

bool lutris(Launchers& launchers) {
  std::vector<std::string> prefixes;
  for (const std::string_view games : kLutrisGames) {
    for (const std::string& game : launchers.entriesOf(below(launchers.home(), games))) {
      if (!game.ends_with(".yml")) continue;
      const std::optional<std::string> text = launchers.read(game);
      const std::optional<std::string> written = text ? lutrisPrefix(*text) : std::nullopt;
      if (std::optional<std::string> prefix = written ? launchers.pathFrom(*written) : std::nullopt) {
        prefixes.push_back(std::move(*prefix));
      }
    }
  }
  return launchers.offer(prefixes);
}

// Heroic runs a game with Proton in the "pfx" folder of the prefix it names.
std::string heroicWineFolder(Launchers& launchers, const std::string& prefix) {
  const std::string proton = below(prefix, kProtonPrefix);
  return launchers.lookUp(proton) ? proton : prefix;
}

bool heroic(Launchers& launchers) {
  std::vector<std::string> prefixes;
  for (const std::string& game : launchers.entriesOf(below(launchers.home(), kHeroicGamesConfig))) {
    if (!game.ends_with(".json")) continue;
    const std::optional<std::string> text = launchers.read(game);
    if (!text) continue;
    for (const std::string& written : heroicWinePrefixes(*text)) {
      if (const std::optional<std::string> prefix = launchers.pathFrom(written)) {
        prefixes.push_back(heroicWineFolder(launchers, *prefix));
      }
    }
  }
  for (const std::string& prefix : launchers.entriesOf(below(launchers.home(), kHeroicDefaultPrefixes))) {
    prefixes.push_back(heroicWineFolder(launchers, prefix));
  }
  return launchers.offer(prefixes);
}

bool bottles(Launchers& launchers) {
  std::vector<std::string> prefixes;
  for (const std::string_view bottles : kBottles) {
    for (std::string& bottle : launchers.entriesOf(below(launchers.home(), bottles))) {
      prefixes.push_back(std::move(bottle));
    }
  }
  return launchers.offer(prefixes);
}

bool playOnLinux(Launchers& launchers) {
  return launchers.offer(launchers.entriesOf(below(launchers.home(), kPlayOnLinux)));
}

// In the order they are searched.
constexpr std::array<bool (*)(Launchers&), 6> kLaunchers{plainWine, steam, lutris, heroic, bottles, playOnLinux};

// --- The key in a prefix ----------------------------------------------------

constexpr std::string_view kSoftware = "Software\\";
constexpr std::string_view kSoftware32 = "Software\\Wow6432Node\\";

// Where a 32-bit program's view of a key under Software lies in a 64-bit
// prefix: "Software\Skarvel\Morvane" is "Software\Wow6432Node\Skarvel\Morvane".
std::string wow64Path(std::string_view path) {
  if (!path.starts_with(kSoftware)) return std::string(path);
  return std::string(kSoftware32) + std::string(path.substr(kSoftware.size()));
}

bool holdsAny(const WineKey& key, std::span<const std::string_view> valueNames) {
  return std::ranges::any_of(valueNames, [&key](std::string_view name) { return key.findValue(name) != nullptr; });
}

// The key in one prefix's system.reg: the 32-bit view's, unless only the
// key itself holds one of the values asked for; nothing when neither is
// there or the file cannot be read. In a 32-bit prefix there is no 32-bit
// view apart from the key itself.
std::optional<WineKey> keyInPrefix(const std::string& prefix, std::string_view path,
                                   std::span<const std::string_view> valueNames, SearchBudget& budget) {
  const std::string view32 = wow64Path(path);
  const std::array<std::string_view, 2> candidates{view32, path};
  std::optional<WineRegistry> machine = readWineRegistry(prefix + "/system.reg", candidates, valueNames, budget);
  if (!machine) return std::nullopt;
  std::optional<std::size_t> withoutValues;
  for (std::size_t i = machine->win64 ? 0 : 1; i < candidates.size(); ++i) {
    if (!machine->keys[i].exists) continue;
    if (holdsAny(machine->keys[i], valueNames)) return std::move(machine->keys[i]);
    if (!withoutValues) withoutValues = i;
  }
  if (!withoutValues) return std::nullopt;
  return std::move(machine->keys[*withoutValues]);
}

}  // namespace

PrefixEnvironment processEnvironment() { return {variable("HOME"), variable("WINEPREFIX")}; }

PrefixSearch::PrefixSearch(PrefixEnvironment environment, SearchLimits limits, MonotonicClock clock)
    : environment_(std::move(environment)), budget_(limits, std::move(clock)) {}

bool PrefixSearch::visit(const std::function<bool(const std::string& prefix)>& visit) {
  Launchers launchers(*this, visit);
  if (isAbsolute(environment_.winePrefix)) return launchers.offer({environment_.winePrefix});
  if (!isAbsolute(environment_.home)) return false;
  return std::ranges::any_of(kLaunchers,
                             [&launchers](const auto launcher) { return !launchers.runOut() && launcher(launchers); });
}

std::vector<std::string> winePrefixes(const PrefixEnvironment& environment) {
  std::vector<std::string> prefixes;
  PrefixSearch(environment).visit([&prefixes](const std::string& prefix) {
    prefixes.push_back(prefix);
    return false;
  });
  return prefixes;
}

std::optional<PrefixKey> findKeyInPrefixes(PrefixSearch& search, std::string_view path,
                                           std::span<const std::string_view> valueNames) {
  std::optional<PrefixKey> found;
  std::optional<PrefixKey> firstWithoutValue;
  search.visit([&](const std::string& prefix) {
    std::optional<WineKey> key = keyInPrefix(prefix, path, valueNames, search.budget());
    if (!key) return false;
    if (holdsAny(*key, valueNames)) {
      found = PrefixKey{prefix, std::move(*key)};
      return true;
    }
    if (!firstWithoutValue) firstWithoutValue = PrefixKey{prefix, std::move(*key)};
    return false;
  });
  return found ? found : firstWithoutValue;
}

}  // namespace mhe
