// The search for the game's installation record at start-up, with no
// WINEPREFIX: in an empty home folder, and in a home holding 50 Proton
// prefixes of a Steam library with a 3 MB system.reg each, none holding the
// record, so every one of them is read to its end. The difference is what a
// Steam user's start-up pays. Beside them the floor: the same files read
// whole with bare system calls, parsed not at all. Warm cache: the files are
// read before timing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "platform/WinePrefixes.h"

namespace {

constexpr int kProtonPrefixes = 50;
constexpr std::size_t kSystemRegBytes = 3'000'000;

// A system.reg as Wine writes one for a 64-bit prefix, of about `bytes`:
// blocks of keys with strings, dwords and hex data over several lines.
std::string systemRegWithoutRecord(std::size_t bytes) {
  std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
  for (int n = 0; text.size() < bytes; ++n) {
    const std::string number = std::to_string(n);
    switch (n % 3) {
      case 0:
        text += "[Software\\\\Classes\\\\.ext" + number + "] 1797151548\n#time=1dd8ade5a18793a\n" + "@=\"ext" + number +
                "file\"\n\"Content Type\"=\"application/x-ext-" + number + "\"\n\n";
        break;
      case 1:
        text += "[Software\\\\Classes\\\\CLSID\\\\{0000" + number +
                "-0000-0000-C000-000000000046}\\\\InprocServer32] " +
                "1797151548\n#time=1dd8ade5a5ca650\n@=\"C:\\\\windows\\\\system32\\\\ole32.dll\"\n" +
                "\"ThreadingModel\"=\"Both\"\n\n";
        break;
      default:
        text += "[System\\\\CurrentControlSet\\\\Control\\\\Class\\\\Device" + number + "] 1797151548\n" +
                "#time=1dd8ade5a62887c\n\"Index\"=dword:0000002a\n\"Data\"=hex:00,01,02,03,04,05,06,07,08,09,0a,\\\n" +
                "  0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,\\\n" +
                "  24,25,26,27,28,29,2a,2b,2c,2d,2e,2f\n\n";
        break;
    }
  }
  return text;
}

// Two home folders in a fresh folder under /tmp, removed at the end.
class Homes {
 public:
  Homes() {
    std::string folder = "/tmp/bench_prefixes-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    folder_ = folder;
    std::filesystem::create_directories(empty());
    const std::string systemReg = systemRegWithoutRecord(kSystemRegBytes);
    for (int game = 0; game < kProtonPrefixes; ++game) {
      const std::filesystem::path prefix = std::filesystem::path(steam()) / ".local/share/Steam/steamapps/compatdata" /
                                           std::to_string(1000 + game * 10) / "pfx";
      std::filesystem::create_directories(prefix / "drive_c");
      std::ofstream(prefix / "system.reg", std::ios::binary) << systemReg;
    }
    // As Steam makes it: ~/.steam/steam links to the root.
    std::filesystem::create_directories(std::filesystem::path(steam()) / ".steam");
    std::filesystem::create_directory_symlink("../.local/share/Steam", std::filesystem::path(steam()) / ".steam/steam");
  }
  ~Homes() { std::filesystem::remove_all(folder_); }
  Homes(const Homes&) = delete;
  Homes& operator=(const Homes&) = delete;

  std::string empty() const { return (folder_ / "empty").string(); }
  std::string steam() const { return (folder_ / "steam").string(); }

 private:
  std::filesystem::path folder_;
};

const Homes& homes() {
  static const Homes made;
  return made;
}

// The search start-up makes, with home as HOME and no WINEPREFIX.
bool searchFindsRecord(const std::string& home) {
  setenv("HOME", home.c_str(), 1);
  unsetenv("WINEPREFIX");
  const std::array<std::string_view, 1> values{"InstallPath"};
  const auto record = mhe::RegistryKey::openLocalMachineReadOnly("Software\\Skarvel\\Morvane", values);
  return record && record->valueExists("InstallPath");
}

void searchHome(benchmark::State& run, const std::string& home, std::size_t expectedPrefixes) {
  if (mhe::winePrefixes({home, ""}).size() != expectedPrefixes) run.SkipWithError("the home is not as made");
  benchmark::DoNotOptimize(searchFindsRecord(home));  // warms the cache
  for (auto _ : run) {
    if (searchFindsRecord(home)) run.SkipWithError("a record was found where there is none");
  }
}

void emptyHome(benchmark::State& run) { searchHome(run, homes().empty(), 0); }
void protonPrefixes(benchmark::State& run) { searchHome(run, homes().steam(), kProtonPrefixes); }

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
  const std::vector<std::string> prefixes = mhe::winePrefixes({homes().steam(), ""});
  if (readEverySystemReg(prefixes) < kProtonPrefixes * kSystemRegBytes) run.SkipWithError("the files are missing");
  for (auto _ : run) benchmark::DoNotOptimize(readEverySystemReg(prefixes));
}

}  // namespace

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

BENCHMARK_MAIN();
