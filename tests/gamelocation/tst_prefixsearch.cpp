// What the search of the Wine prefixes reads, counted: it stops at the first
// prefix whose record holds InstallPath, reading no later launcher's files,
// and it runs under one budget of time, entries and bytes, counted wherever
// it reads; once that runs out it stops and finds nothing. Time is a stand-in
// clock's: frozen, unless a case lets it run.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "gamelocation/WinePrefixes.h"
#include "tests/support/TempHome.h"

using namespace mhe;

namespace {

const std::array<std::string_view, 1> kInstallPath{"InstallPath"};
const std::string kRecord = systemRegFile(installationRecord("C:\\Games\\Morvane"));
const std::string kNoRecord = systemRegWithoutRecord(10'000);
const std::string kLastPrefix = ".PlayOnLinux/wineprefix/Morvane";

std::string lutrisGame(const std::string& prefix) { return "game:\n  exe: Morvane.exe\n  prefix: " + prefix + "\n"; }

std::string steamLibraries(int count) {
  std::string text = "libraryfolders {\n";
  for (int n = 0; n < count; ++n) text += "path L/" + std::to_string(n) + "\n";
  return text + "}\n";
}

// A clock that stands still, or moves on by a millisecond each time it is
// read.
struct StandInClock {
  bool runs = false;
  std::chrono::steady_clock::time_point now{};

  MonotonicClock clock() {
    return [this] {
      if (runs) now += std::chrono::milliseconds(1);
      return now;
    };
  }
};

struct Found {
  std::string prefix;  // below the home; empty when none
  SearchUse used;
};

Found search(const TempHome& home, const SearchLimits& limits, StandInClock time = {}) {
  PrefixSearch prefixes({home.path(), ""}, limits, time.clock());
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
  EXPECT_EQ(found.used.entries, 1u);
  EXPECT_EQ(found.used.bytes, kRecord.size());
  EXPECT_FALSE(found.used.spent);
}

// Each home holds the record in the last prefix searched. Within the given
// limits the search runs out before it comes there: it stops, spent, and
// finds nothing; with the default limits it finds the record, so the limit
// is what stopped it.
TEST(PrefixSearch, StopsWhereItsBudgetRunsOut) {
  struct Case {
    const char* what;
    Home home;
    SearchLimits limits;
    bool clockRuns = false;
  };
  const auto withEntries = [](std::uint64_t count) {
    SearchLimits limits;
    limits.entries = count;
    return limits;
  };
  const auto withBytes = [](std::uint64_t count) {
    SearchLimits limits;
    limits.bytes = count;
    return limits;
  };
  SearchLimits time;
  time.time = std::chrono::milliseconds(30);
  const std::string compatData = ".local/share/Steam/steamapps/compatdata";
  const std::string vdf = ".local/share/Steam/steamapps/libraryfolders.vdf";
  const std::uint64_t bracketsSize = 1 << 20;
  const Case cases[] = {
      {"many Bottles", {times(50, prefix(".local/share/bottles/bottles/b{n}", kNoRecord))}, withEntries(40)},
      {"many Steam libraries", {file(vdf, steamLibraries(50)), times(50, folder("L/{n}"))}, withEntries(40)},
      // Hidden names are left out of a listing, but read and counted.
      {"Steam libraries whose compatdata links to one folder of hidden names",
       {file(vdf, steamLibraries(20)), times(20, linkAt("L/{n}/steamapps/compatdata", "<home>/hidden")),
        times(300, file("hidden/.h{n}", ""))},
       withEntries(2000)},
      {"Lutris game files",
       {times(4, file(".config/lutris/games/game{n}.yml", lutrisGame("~/Games/game{n}"))),
        times(4, prefix("Games/game{n}", kNoRecord))},
       withBytes(4 * lutrisGame("~/Games/game0").size() + 2 * kNoRecord.size())},
      {"~/.wine and Proton prefixes linking one system.reg of [ lines",
       {longFile("brackets.reg", systemRegFile(""), "[\n", bracketsSize), prefix(".wine"),
        linkAt(".wine/system.reg", "<home>/brackets.reg"), times(3, prefix(compatData + "/{n}/pfx")),
        times(3, linkAt(compatData + "/{n}/pfx/system.reg", "<home>/brackets.reg"))},
       withBytes(3 * bracketsSize)},
      {"time, among Bottles", {times(50, prefix(".local/share/bottles/bottles/b{n}", kNoRecord))}, time, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Home entries = c.home;
    entries.push_back(prefix(kLastPrefix, kRecord));
    const TempHome home(entries);
    const Found stopped = search(home, c.limits, {c.clockRuns});
    EXPECT_EQ(stopped.prefix, "");
    EXPECT_TRUE(stopped.used.spent);
    EXPECT_LE(stopped.used.entries, c.limits.entries);
    EXPECT_LE(stopped.used.bytes, c.limits.bytes);

    const Found found = search(home, {});
    EXPECT_EQ(found.prefix, kLastPrefix);
    EXPECT_FALSE(found.used.spent);
  }
}

// A system.reg larger than a registry file may be is passed over unread,
// and the search goes on.
TEST(PrefixSearch, PassesOverASystemRegLargerThan64MiB) {
  const TempHome home({
      sparseFile("large.reg", systemRegFile(installationRecord("C:\\Games\\Morvane")), (64 << 20) + 1),
      prefix(".wine"),
      linkAt(".wine/system.reg", "<home>/large.reg"),
      prefix(kLastPrefix, kRecord),
  });
  const Found found = search(home, {});
  EXPECT_EQ(found.prefix, kLastPrefix);
  EXPECT_EQ(found.used.bytes, kRecord.size());
}

}  // namespace
