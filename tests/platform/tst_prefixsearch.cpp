// What the search of the Wine prefixes reads, counted: it stops at the first
// prefix whose record holds InstallPath, reading no later launcher's files,
// and it stays within its limits on folders looked at and bytes read,
// passing over what lies beyond them.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/WinePrefixes.h"
#include "tests/support/TempHome.h"

using namespace mhe;

namespace {

const std::array<std::string_view, 1> kInstallPath{"InstallPath"};
const std::string kRecord = systemRegFile(installationRecord("C:\\Games\\Morvane"));
const std::string kNoRecord = systemRegWithoutRecord(10'000);

std::string lutrisGame(const std::string& prefix) { return "game:\n  exe: Morvane.exe\n  prefix: " + prefix + "\n"; }

// The home's folders Wine and the Steam roots, looked up by every search
// that comes to Steam's prefixes.
constexpr std::size_t kPlainAndSteamRoots = 4;

struct Found {
  std::string prefix;  // below the home; empty when none
  SearchUse used;
};

Found search(const TempHome& home, const SearchLimits& limits) {
  PrefixSearch prefixes({home.path(), ""}, limits);
  const std::optional<PrefixKey> key = findKeyInPrefixes(prefixes, "Software\\Skarvel\\Morvane", kInstallPath);
  return {key ? key->prefix.substr(home.path().size() + 1) : "", prefixes.used()};
}

TEST(PrefixSearch, StopsAtTheFirstRecordWithoutReadingLaterLaunchers) {
  const TempHome home({
      prefix(".wine", kRecord),
      file(".config/lutris/games/morvane.yml", lutrisGame("~/Games/morvane")),
      prefix("Games/morvane", kRecord),
      prefix(".local/share/bottles/bottles/Morvane", kRecord),
  });
  const Found found = search(home, {});
  EXPECT_EQ(found.prefix, ".wine");
  EXPECT_EQ(found.used.folders, 1u);
  EXPECT_EQ(found.used.launcherFileBytes, 0u);
  // The scan reads as far as the key, the loader the whole file.
  EXPECT_EQ(found.used.registryFileBytes, 2 * kRecord.size());
}

// Each game file is read on its own, as far as the allowance goes; a file
// that does not fit is passed over unread, and the search goes on.
TEST(PrefixSearch, ReadsLauncherFilesWithinTheirAllowance) {
  const std::size_t gameBytes = lutrisGame("~/Games/game0").size();  // of each, numbered 0 to 3
  const TempHome home({
      times(4, file(".config/lutris/games/game{n}.yml", lutrisGame("~/Games/game{n}"))),
      times(4, prefix("Games/game{n}", kNoRecord)),
      prefix(".PlayOnLinux/wineprefix/Morvane", kRecord),
  });
  SearchLimits limits;
  limits.launcherFileBytes = 2 * gameBytes + 1;
  const Found found = search(home, limits);
  EXPECT_EQ(found.prefix, ".PlayOnLinux/wineprefix/Morvane");
  EXPECT_EQ(found.used.launcherFileBytes, 2 * gameBytes);
  // Two Lutris prefixes scanned through, and the record's read twice.
  EXPECT_EQ(found.used.registryFileBytes, 2 * kNoRecord.size() + 2 * kRecord.size());
}

// Looking at folders (Steam libraries, prefixes) stops at the limit, however
// many a launcher names or holds; later launchers then get none.
TEST(PrefixSearch, LooksAtNoMoreFoldersThanItsLimit) {
  struct Case {
    const char* what;
    Home home;
  };
  std::string manyLibraries = "libraryfolders {\n";
  for (int n = 0; n < 50; ++n) manyLibraries += "path L/" + std::to_string(n) + "\n";
  const Case cases[] = {
      {"many Bottles", {times(50, prefix(".local/share/bottles/bottles/b{n}", kNoRecord))}},
      {"many Steam libraries",
       {file(".local/share/Steam/steamapps/libraryfolders.vdf", manyLibraries + "}\n"), times(50, folder("L/{n}"))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Home entries = c.home;
    entries.push_back(prefix(".PlayOnLinux/wineprefix/Morvane", kRecord));
    const TempHome home(entries);
    SearchLimits limits;
    limits.folders = kPlainAndSteamRoots + 10;
    const Found found = search(home, limits);
    EXPECT_EQ(found.prefix, "");
    EXPECT_EQ(found.used.folders, limits.folders);
    limits.folders = 1000;
    EXPECT_EQ(search(home, limits).prefix, ".PlayOnLinux/wineprefix/Morvane");
  }
}

// A system.reg that does not fit in what is left of the allowance is passed
// over unread; a smaller one after it is still read.
TEST(PrefixSearch, ReadsRegistryFilesWithinTheirAllowance) {
  const std::string large = systemRegWithoutRecord(100'000);
  const TempHome home({
      times(3, prefix(".local/share/bottles/bottles/b{n}", large)),
      prefix(".local/share/bottles/bottles/c", kRecord),
  });
  SearchLimits limits;
  limits.registryFileBytes = 2 * large.size() + large.size() / 2;
  const Found found = search(home, limits);
  EXPECT_EQ(found.prefix, ".local/share/bottles/bottles/c");
  EXPECT_EQ(found.used.registryFileBytes, 2 * large.size() + 2 * kRecord.size());
}

}  // namespace
