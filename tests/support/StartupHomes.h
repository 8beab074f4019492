// Home folders the editor starts in with no WINEPREFIX: an empty one, one as a
// player's, and hostile ones whose launchers' files and prefixes would hold
// up the window or fill the memory of a search without bounds. Every one but
// the empty home holds the game's installation record in a prefix searched
// after the others (PlayOnLinux's), found or not as the search's budget
// allows. They hold up to 100,000 entries and files of up to 256 MiB: make
// them in memoryFolder().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TempHome.h"
#include "tests/support/TempWinePrefix.h"

struct StartupHome {
  std::string name;
  Home entries;
  std::string
      startsIn;  // the prefix (below the home) in whose Levels folder the editor starts; empty for its own folder
};

inline std::vector<StartupHome> startupHomes() {
  constexpr std::uint64_t kMiB = 1024 * 1024;
  constexpr std::size_t kSystemRegBytes = 3'000'000;  // a prefix's system.reg as Wine writes it
  const std::string withRecord = systemRegFile(installationRecord("C:\\Games\\Morvane"));
  const std::string lastPrefix = ".PlayOnLinux/wineprefix/Morvane";
  const HomeEntry record = prefix(lastPrefix, withRecord);
  const std::string compatData = ".local/share/Steam/steamapps/compatdata";
  const std::string vdf = ".local/share/Steam/steamapps/libraryfolders.vdf";

  // 1 MiB: a Lutris game file as long as a launcher's file may be.
  std::string longGameFile = "game:\n  exe: Morvane.exe\n  prefix: ~/Games/none\n";
  while (longGameFile.size() + 64 <= kMiB) longGameFile += "# " + std::string(61, 'x') + "\n";
  longGameFile.resize(kMiB, '#');

  // Steam's libraries as relative paths in bare words, to name many in little.
  const auto libraries = [](int count) {
    std::string text = "libraryfolders {\n";
    for (int n = 0; n < count; ++n) text += "path L/" + std::to_string(n) + "\n";
    return text + "}\n";
  };

  // ~/.wine and Proton prefixes whose system.reg is a link to one file of
  // `size` bytes of "[" lines.
  const auto bracketLines = [&](int protonPrefixes, std::uint64_t size) {
    return Home{longFile("brackets.reg", systemRegFile(""), "[\n", size), prefix(".wine"),
                linkAt(".wine/system.reg", "<home>/brackets.reg"), times(protonPrefixes, prefix(compatData + "/{n}/pfx")),
                times(protonPrefixes, linkAt(compatData + "/{n}/pfx/system.reg", "<home>/brackets.reg")), record};
  };

  // 2,000 names of one letter, each another case of a link to the drive's
  // own folder, which holds 100,000 files made after it (listed before it
  // in memory).
  std::string loopingPath = "C:";
  for (int n = 0; n < 2000; ++n) loopingPath += "\\L";

  return {
      {"empty", {}, ""},
      {"a player's",
       {prefix(".wine", systemRegWithoutRecord(kSystemRegBytes)),
        times(5, prefix(compatData + "/10{n}0/pfx", systemRegWithoutRecord(kSystemRegBytes))),
        linkAt(".steam/steam", "<home>/.local/share/Steam"),
        file(".local/share/Steam/steamapps/libraryfolders.vdf",
             "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"<home>/.local/share/Steam\"\n\t}\n}\n"),
        times(10, file(".config/lutris/games/game{n}.yml", "game:\n  exe: game.exe\n  prefix: ~/Games/game{n}\n")),
        times(3, prefix("Games/game{n}", systemRegWithoutRecord(kSystemRegBytes))),
        file(".config/lutris/games/morvane.yml", "game:\n  exe: Morvane.exe\n  prefix: ~/Games/morvane\n"),
        prefix("Games/morvane",
               systemRegWithoutRecord(kSystemRegBytes) + installationRecord("C:\\Games\\Morvane", true))},
       "Games/morvane"},
      {"1,500 Lutris game files, each a link to one of 1 MiB",
       {file("long.yml", longGameFile), times(1500, linkAt(".config/lutris/games/game{n}.yml", "<home>/long.yml")),
        record},
       ""},
      {"40,000 Bottles folders", {times(40000, folder(".local/share/bottles/bottles/bottle{n}")), record}, ""},
      {"libraryfolders.vdf naming 74,000 folders",
       {file(vdf, libraries(74000)), times(74000, folder("L/{n}")), record},
       ""},
      {"300 Proton prefixes, each system.reg one 256 MiB sparse file",
       {sparseFile("sparse.reg", systemRegFile(""), 256 * kMiB), times(300, prefix(compatData + "/{n}/pfx")),
        times(300, linkAt(compatData + "/{n}/pfx/system.reg", "<home>/sparse.reg")), record},
       lastPrefix},
      {"990 Steam libraries, each compatdata a link to one folder of 100,000 hidden names",
       {file(vdf, libraries(990)), times(990, linkAt("L/{n}/steamapps/compatdata", "<home>/hidden")),
        times(100000, file("hidden/.h{n}", "")), record},
       ""},
      {"~/.wine and 3 Proton prefixes, system.reg one 256 MiB file of [ lines", bracketLines(3, 256 * kMiB),
       lastPrefix},
      {"~/.wine and 4 Proton prefixes, system.reg one 64 MiB file of [ lines", bracketLines(4, 64 * kMiB), ""},
      {"InstallPath of 2,000 names on a folder of 100,000",
       {prefix(".wine", systemRegFile(installationRecord(loopingPath))), linkAt(".wine/drive_c/l", "."),
        times(100000, file(".wine/drive_c/file{n}", ""))},
       ""},
  };
}
