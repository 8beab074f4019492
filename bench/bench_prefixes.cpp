// The search for the game's installation record at start-up, with no
// WINEPREFIX: in an empty home folder, and in a home holding 50 Proton
// prefixes of a Steam library with a 3 MB system.reg each, none holding the
// record, so every one of them is read to its end. The difference is what a
// Steam user's start-up pays. Beside them the floor: the same files read
// whole with bare system calls, parsed not at all. Then the search in each
// start-up home (tests/support/StartupHomes.h), the hostile ones among them,
// each stopped by the search's deadline or budget at the latest. Warm cache:
// the files are read before timing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gamelocation/InstallRecord.h"
#include "gamelocation/WinePrefixes.h"
#include "tests/support/StartupHomes.h"

namespace {

constexpr int kProtonPrefixes = 50;
constexpr std::size_t kSystemRegBytes = 3'000'000;

// Two home folders, made at first use.
struct Homes {
  TempHome empty{{}};
  TempHome steam{{
      times(kProtonPrefixes,
            prefix(".local/share/Steam/steamapps/compatdata/1{n}0/pfx", systemRegWithoutRecord(kSystemRegBytes))),
      linkAt(".steam/steam", "../.local/share/Steam"),  // as Steam makes it
  }};
};

const Homes& homes() {
  static const Homes made;
  return made;
}

// The search start-up makes, with home as HOME and no WINEPREFIX.
bool searchFindsRecord(const std::string& home) {
  setenv("HOME", home.c_str(), 1);
  unsetenv("WINEPREFIX");
  return mhe::readInstallRecord("Software\\Skarvel\\Morvane", "InstallPath").has_value();
}

void searchHome(benchmark::State& run, const std::string& home, std::size_t expectedPrefixes) {
  if (mhe::winePrefixes({home, ""}).size() != expectedPrefixes) run.SkipWithError("the home is not as made");
  benchmark::DoNotOptimize(searchFindsRecord(home));  // warms the cache
  for (auto _ : run) {
    if (searchFindsRecord(home)) run.SkipWithError("a record was found where there is none");
  }
}

void emptyHome(benchmark::State& run) { searchHome(run, homes().empty.path(), 0); }
void protonPrefixes(benchmark::State& run) { searchHome(run, homes().steam.path(), kProtonPrefixes); }

// Reads every prefix's system.reg to its end in 1 MiB blocks; the bytes read.
std::size_t readEverySystemReg(const std::vector<std::string>& prefixes) {
  static std::vector<char> block(std::size_t{1} << 20);
  std::size_t total = 0;
  for (const std::string& prefix : prefixes) {
    const int fd = open((prefix + "/system.reg").c_str(), O_RDONLY | O_CLOEXEC);
    for (ssize_t got = 1; fd >= 0 && got > 0; total += static_cast<std::size_t>(got)) {
      got = read(fd, block.data(), block.size());
      if (got < 0) got = 0;
    }
    if (fd >= 0) close(fd);
  }
  return total;
}

void protonPrefixesFloor(benchmark::State& run) {
  const std::vector<std::string> prefixes = mhe::winePrefixes({homes().steam.path(), ""});
  if (readEverySystemReg(prefixes) < kProtonPrefixes * kSystemRegBytes) run.SkipWithError("the files are missing");
  for (auto _ : run) benchmark::DoNotOptimize(readEverySystemReg(prefixes));
}

// The search in a start-up home, made once for all its runs.
void startupHome(benchmark::State& run, const StartupHome& made) {
  const TempHome home(made.entries, memoryFolder());
  benchmark::DoNotOptimize(searchFindsRecord(home.path()));  // warms the cache
  for (auto _ : run) benchmark::DoNotOptimize(searchFindsRecord(home.path()));
}

}  // namespace

int main(int argc, char** argv) {
  for (const StartupHome& home : startupHomes()) {
    benchmark::RegisterBenchmark(("record search/start-up home: " + home.name).c_str(), startupHome, home)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

BENCHMARK(emptyHome)
    ->Name("record search/empty home")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(protonPrefixes)
    ->Name("record search/50 Proton prefixes, 3 MB system.reg each")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(protonPrefixesFloor)
    ->Name("record search/50 Proton prefixes, floor: system.reg read, not parsed")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

