// The Wine prefixes searched for the game, built as home folders in a
// temporary folder: which are searched and in what order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gamelocation/WinePrefixes.h"
#include "tests/support/TempHome.h"

namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

struct ListCase {
  const char* name;
  Home home;
  std::string homeVariable;  // "<home>" for the home folder
  std::string winePrefixVariable;
  std::vector<std::string> expected;  // below the home folder
};

}  // namespace

TEST(WinePrefixes, ListsPrefixes) {
  const Home everyLauncher{
      prefix(".wine"),
      // Steam: the root's own library, a second one, the root linked from ~/.steam/steam, the Flatpak root
      prefix(".local/share/Steam/steamapps/compatdata/20/pfx"),
      prefix(".local/share/Steam/steamapps/compatdata/100/pfx"),
      file(".local/share/Steam/steamapps/libraryfolders.vdf",
           steamLibraryFolders(steamLibraryEntry(0, "<home>/.local/share/Steam") +
                               steamLibraryEntry(1, "<home>/Games/SteamLibrary"))),
      prefix("Games/SteamLibrary/steamapps/compatdata/7/pfx"),
      linkAt(".steam/steam", "<home>/.local/share/Steam"),
      prefix(".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/3/pfx"),
      // Lutris: "~", "$HOME", a prefix listed before, one that does not exist
      file(".config/lutris/games/morvane-1700000000.yml", lutrisGameFile("~/Games/morvane")),
      file(".local/share/lutris/games/old-1600000000.yml", lutrisGameFile("$HOME/Games/old")),
      file(".config/lutris/games/twice-1700000001.yml", lutrisGameFile("<home>/.wine")),
      file(".config/lutris/games/gone-1700000002.yml", lutrisGameFile("~/Games/gone")),
      prefix("Games/morvane"),
      prefix("Games/old"),
      // Heroic: a relative path, the default prefixes, one made by Proton
      file(".config/heroic/GamesConfig/Morvane.json", heroicGameConfig("Games/Heroic/Elsewhere")),
      prefix("Games/Heroic/Elsewhere"),
      prefix("Games/Heroic/Prefixes/default/Morvane"),
      prefix("Games/Heroic/Prefixes/default/Proton/pfx"),
      // Bottles, also the Flatpak build
      prefix(".local/share/bottles/bottles/Morvane"),
      prefix(".var/app/com.usebottles.bottles/data/bottles/bottles/Games"),
      // PlayOnLinux; hidden entries are left out
      prefix(".PlayOnLinux/wineprefix/Morvane"),
      prefix(".PlayOnLinux/wineprefix/.hidden"),
  };
  const Home plain{prefix(".wine"), prefix("custom")};
  const std::vector<ListCase> cases = {
      {"every launcher, in order",
       everyLauncher,
       "<home>",
       "",
       {
           ".wine",
           ".local/share/Steam/steamapps/compatdata/100/pfx",
           ".local/share/Steam/steamapps/compatdata/20/pfx",
           ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/3/pfx",
           "Games/SteamLibrary/steamapps/compatdata/7/pfx",
           "Games/morvane",
           "Games/old",
           "Games/Heroic/Elsewhere",
           "Games/Heroic/Prefixes/default/Morvane",
           "Games/Heroic/Prefixes/default/Proton/pfx",
           ".local/share/bottles/bottles/Morvane",
           ".var/app/com.usebottles.bottles/data/bottles/bottles/Games",
           ".PlayOnLinux/wineprefix/Morvane",
       }},
      {"WINEPREFIX alone", plain, "<home>", "<home>/custom", {"custom"}},
      {"WINEPREFIX names no folder", plain, "<home>", "<home>/missing", {}},
      {"relative WINEPREFIX is not used", plain, "<home>", "custom", {".wine"}},
      {"no HOME", plain, "", "", {}},
      {"relative HOME", plain, "home", "", {}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TempHome made(c.home);
    const std::string& home = made.path();
    const mhe::PrefixEnvironment environment{replaced(c.homeVariable, "<home>", home),
                                             replaced(c.winePrefixVariable, "<home>", home)};
    std::vector<std::string> found;
    for (const std::string& folder : mhe::winePrefixes(environment)) found.push_back(replaced(folder, home + "/", ""));
    EXPECT_EQ(found, c.expected);
  }
}
