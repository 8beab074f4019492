#include "platform/WinePrefixes.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "platform/LauncherFiles.h"
#include "platform/SmallFile.h"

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

// The canonical path of a folder; nothing when the path names none.
std::optional<std::string> canonicalFolder(const std::string& path) {
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::canonical(path, error);
  if (error || !std::filesystem::is_directory(canonical, error)) return std::nullopt;
  return canonical.string();
}

// The names in a folder but hidden ones, as "*" matches them; none when it
// cannot be listed.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    std::string name = entry->path().filename().string();
    if (!name.starts_with('.')) names.push_back(std::move(name));
  }
  return names;
}

// "<folder>/*"
std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> paths;
  for (const std::string& name : namesIn(folder)) paths.push_back(below(folder, name));
  return paths;
}

// The texts of the files "<folder>/*<ending>" that can be read as small files.
std::vector<std::string> textsOfFiles(const std::string& folder, std::string_view ending) {
  std::vector<std::string> texts;
  for (const std::string& name : namesIn(folder)) {
    if (!name.ends_with(ending)) continue;
    if (std::optional<std::string> text = readSmallFile(below(folder, name), kLauncherFileLimit)) {
      texts.push_back(std::move(*text));
    }
  }
  return texts;
}

// A path as a launcher's file writes it, made absolute: "~", "$HOME" and
// "${HOME}" stand for the home folder, and a relative path lies in it.
// Nothing for an empty path, one holding a NUL, another user's home ("~me")
// or another variable.
std::optional<std::string> pathFrom(std::string_view written, const std::string& home) {
  if (written.empty() || written.find('\0') != std::string_view::npos) return std::nullopt;
  if (isAbsolute(written)) return std::string(written);
  for (const std::string_view homeName : {"~", "$HOME", "${HOME}"}) {
    if (written == homeName) return home;
    if (written.starts_with(homeName) && written[homeName.size()] == '/') {
      return home + std::string(written.substr(homeName.size()));
    }
  }
  if (written.starts_with('~') || written.starts_with('$')) return std::nullopt;
  return below(home, written);
}

// The folders among `paths` that exist, each once, in the order given.
std::vector<std::string> distinctFolders(const std::vector<std::string>& paths) {
  std::vector<std::string> folders;
  for (const std::string& path : paths) {
    const std::optional<std::string> folder = canonicalFolder(path);
    if (folder && std::find(folders.begin(), folders.end(), *folder) == folders.end()) folders.push_back(*folder);
  }
  return folders;
}

// --- Each launcher's prefixes, in no particular order ---------------------

std::vector<std::string> plainWinePrefixes(const std::string& home) { return {below(home, kPlainWine)}; }

// Each Steam root is a library, and its libraryfolders.vdf names the others.
std::vector<std::string> steamPrefixes(const std::string& home) {
  std::vector<std::string> roots;
  for (const std::string_view root : kSteamRoots) roots.push_back(below(home, root));
  std::vector<std::string> libraries;
  for (const std::string& root : distinctFolders(roots)) {
    libraries.push_back(root);
    const std::optional<std::string> vdf = readSmallFile(below(root, kSteamLibraryFolders), kLauncherFileLimit);
    if (!vdf) continue;
    for (const std::string& written : steamLibraryPaths(*vdf)) {
      if (std::optional<std::string> library = pathFrom(written, home)) libraries.push_back(std::move(*library));
    }
  }
  std::vector<std::string> prefixes;
  for (const std::string& library : distinctFolders(libraries)) {
    for (const std::string& game : entriesOf(below(library, kSteamCompatData))) {
      prefixes.push_back(below(game, kProtonPrefix));
    }
  }
  return prefixes;
}

std::vector<std::string> lutrisPrefixes(const std::string& home) {
  std::vector<std::string> prefixes;
  for (const std::string_view games : kLutrisGames) {
    for (const std::string& text : textsOfFiles(below(home, games), ".yml")) {
      const std::optional<std::string> written = lutrisPrefix(text);
      if (std::optional<std::string> prefix = written ? pathFrom(*written, home) : std::nullopt) {
        prefixes.push_back(std::move(*prefix));
      }
    }
  }
  return prefixes;
}

// Heroic runs a game with Proton in the "pfx" folder of the prefix it names.
std::string heroicWineFolder(const std::string& prefix) {
  const std::string proton = below(prefix, kProtonPrefix);
  return canonicalFolder(proton) ? proton : prefix;
}

std::vector<std::string> heroicPrefixes(const std::string& home) {
  std::vector<std::string> prefixes;
  for (const std::string& text : textsOfFiles(below(home, kHeroicGamesConfig), ".json")) {
    for (const std::string& written : heroicWinePrefixes(text)) {
      if (const std::optional<std::string> prefix = pathFrom(written, home)) {
        prefixes.push_back(heroicWineFolder(*prefix));
      }
    }
  }
  for (const std::string& prefix : entriesOf(below(home, kHeroicDefaultPrefixes))) {
    prefixes.push_back(heroicWineFolder(prefix));
  }
  return prefixes;
}

std::vector<std::string> bottlesPrefixes(const std::string& home) {
  std::vector<std::string> prefixes;
  for (const std::string_view bottles : kBottles) {
    for (std::string& bottle : entriesOf(below(home, bottles))) prefixes.push_back(std::move(bottle));
  }
  return prefixes;
}

std::vector<std::string> playOnLinuxPrefixes(const std::string& home) { return entriesOf(below(home, kPlayOnLinux)); }

using LauncherPrefixes = std::vector<std::string> (*)(const std::string& home);

// In the order they are searched.
constexpr std::array<LauncherPrefixes, 6> kLaunchers{
    plainWinePrefixes, steamPrefixes, lutrisPrefixes, heroicPrefixes, bottlesPrefixes, playOnLinuxPrefixes,
};

// Adds one launcher's prefixes to the list, sorted: those that exist and are
// not in the list yet.
void appendPrefixes(const std::vector<std::string>& candidates, std::vector<std::string>& list) {
  std::vector<std::string> added = distinctFolders(candidates);
  std::erase_if(
      added, [&list](const std::string& folder) { return std::find(list.begin(), list.end(), folder) != list.end(); });
  std::sort(added.begin(), added.end());
  list.insert(list.end(), added.begin(), added.end());
}

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

PrefixEnvironment processEnvironment() { return {variable("HOME"), variable("WINEPREFIX")}; }

std::vector<std::string> winePrefixes(const PrefixEnvironment& environment) {
  std::vector<std::string> list;
  if (isAbsolute(environment.winePrefix)) {
    appendPrefixes({environment.winePrefix}, list);
  } else if (isAbsolute(environment.home)) {
    for (const LauncherPrefixes launcher : kLaunchers) appendPrefixes(launcher(environment.home), list);
  }
  return list;
}

}  // namespace mhe
