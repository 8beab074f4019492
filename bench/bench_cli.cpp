// morvane-hdr `show`, `set` and `apply` over 10,000 header files on disk,
// beside the floor: the same reads and writes done with bare system calls in
// a loop. The reads' floor is the plainest read of a header (open, one read
// of 616 bytes, close); beside it are `show`, `show --json` (of the files
// named, and of their folder, whose listing saves a look at each file
// before it is opened) and `apply` of
// what `show --json` printed, which has nothing to change, and that run's
// peak memory beside the document's size. `set` and `apply` flush every file
// to disk before the next, and so does their floor; all are measured again
// without the flush, the program with a preloaded fdatasync() that does
// nothing. A file whose bytes would not change is not written, so each run
// of `set` and of `apply` turns a setting the other way in every file: `set`
// Volcano, `apply` God Mode. An earlier build of the program, given as the
// second argument, has its `show`, `apply` with nothing to change and `set`
// measured in the same rounds, so that a change is seen against the same
// floor. Beside the processor time, each line gives the part of it the
// kernel counts as its own, per file: mostly what the system calls cost,
// which no change to the program's own code lowers (counted at the clock's
// ticks, so a rough share).
//
//   bench_cli [files [earlier-morvane-hdr]]   (10000 files when not given)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "levelheader/LevelHeader.h"
#include "tests/support/HeaderBytes.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

void fail(const char* what) {
  std::perror(what);
  std::exit(1);
}

// count headers of 616 bytes named h00000.hdr ... in a fresh folder under
// /tmp, which becomes the current folder; removed at the end.
class HeadersOnDisk {
 public:
  explicit HeadersOnDisk(int count) {
    std::string folder = "/tmp/bench_cli-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) fail("mkdtemp");
    folder_ = folder;
    if (chdir(folder.c_str()) != 0) fail("chdir");
    for (int i = 0; i < count; ++i) {
      const std::string bytes = randomBytes(mhe::kLevelHeaderSize, static_cast<std::uint32_t>(i));
      char name[32];
      std::snprintf(name, sizeof name, "h%05d.hdr", i);
      const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) fail("write");
      close(fd);
      names.emplace_back(name);
    }
    sync();
  }
  ~HeadersOnDisk() { std::filesystem::remove_all(folder_); }

  std::vector<std::string> names;

 private:
  std::filesystem::path folder_;
};

// The plainest read of a header: open, the whole header in one read, close.
void floorShow(const std::string& name) {
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  std::array<char, mhe::kLevelHeaderSize> header{};
  if (fd < 0 || pread(fd, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size())) fail("pread");
  close(fd);
}

// The same done by the file layer's own calls for show: the type looked at
// before the file is opened (so that a FIFO is never opened), a
// non-blocking open, the opened file's identity and size, and the whole
// header read at once; a survey takes no lock.
void floorShowAsTheFileLayer(const std::string& name) {
  struct stat looked {};
  if (stat(name.c_str(), &looked) != 0 || !S_ISREG(looked.st_mode)) fail("stat");
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0 || status.st_ino != looked.st_ino) fail("open");
  std::array<char, mhe::kLevelHeaderSize> header{};
  if (pread(fd, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size())) fail("pread");
  close(fd);
}

// What set reads and writes of one file, flushed or not.
void floorSet(const std::string& name, bool flush) {
  const int fd = open(name.c_str(), O_RDWR | O_CLOEXEC);
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0) fail("open");
  std::array<std::uint32_t, mhe::kFieldPlaces.size()> values{};
  for (std::size_t i = 0; i < values.size(); ++i)
    if (pread(fd, &values[i], mhe::kFieldPlaces[i].width, mhe::kFieldPlaces[i].offset) < 0) fail("pread");
  for (std::size_t i = 0; i < values.size(); ++i)
    if (pwrite(fd, &values[i], mhe::kFieldPlaces[i].width, mhe::kFieldPlaces[i].offset) < 0) fail("pwrite");
  if (flush && fdatasync(fd) != 0) fail("fdatasync");
  close(fd);
}

// Runs the program over every file, its output to /dev/null (or to the file
// named output); returns its peak memory in KiB.
long runProgram(const std::string& program, std::vector<std::string> arguments, const std::vector<std::string>& files,
                bool preloadNoSync, const char* output = "/dev/null") {
  arguments.insert(arguments.begin(), program);
  arguments.insert(arguments.end(), files.begin(), files.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** variable = environ; *variable != nullptr; ++variable) envp.push_back(*variable);
  std::string preload = "LD_PRELOAD=" NOSYNC_SHIM;
  if (preloadNoSync) envp.push_back(preload.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) fail("posix_spawn");
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "morvane-hdr failed\n");
    std::exit(1);
  }
  return usage.ru_maxrss;
}

// One thing measured: its name and one run.
struct Case {
  const char* name;
  std::function<void()> run;
};

// Wall-clock and processor time (user and system, of this process and its
// children) of one run, and the system's part of it.
struct Timing {
  double wallMs;
  double cpuMs;
  double systemMs;
};

double ms(const timeval& time) { return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3; }

// The processor time so far: user and system, and system alone.
std::pair<double, double> cpuMsSoFar() {
  rusage self{};
  rusage children{};
  getrusage(RUSAGE_SELF, &self);
  getrusage(RUSAGE_CHILDREN, &children);
  const double system = ms(self.ru_stime) + ms(children.ru_stime);
  return {ms(self.ru_utime) + ms(children.ru_utime) + system, system};
}

Timing timeOnce(const std::function<void()>& run) {
  const auto [cpuBefore, systemBefore] = cpuMsSoFar();
  const auto start = Clock::now();
  run();
  const auto [cpuAfter, systemAfter] = cpuMsSoFar();
  return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), cpuAfter - cpuBefore,
          systemAfter - systemBefore};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Runs every case once per round, rounds times after one round to warm up,
// so that a busy moment of the machine falls on all cases alike; prints the
// medians, each beside the first case's, the floor.
void measure(const std::vector<Case>& cases, int rounds, std::size_t files) {
  std::vector<std::vector<Timing>> timings(cases.size());
  for (int round = -1; round < rounds; ++round)
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const Timing timing = timeOnce(cases[i].run);
      if (round >= 0) timings[i].push_back(timing);
    }
  std::vector<Timing> medians;
  for (const std::vector<Timing>& runs : timings) {
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> system;
    for (const Timing& timing : runs) {
      wall.push_back(timing.wallMs);
      cpu.push_back(timing.cpuMs);
      system.push_back(timing.systemMs);
    }
    medians.push_back({median(wall), median(cpu), median(system)});
  }
  const double perFile = 1000.0 / static_cast<double>(files);
  std::printf("%-46s %9s %8s %6s %9s %8s %6s %9s\n", "", "wall ms", "us/file", "floor", "cpu ms", "us/file", "floor",
              "sys us/f");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Timing& m = medians[i];
    const Timing& floor = medians.front();
    std::printf("%-46s %9.1f %8.2f %5.2fx %9.1f %8.2f %5.2fx %9.2f\n", cases[i].name, m.wallMs, m.wallMs * perFile,
                m.wallMs / floor.wallMs, m.cpuMs, m.cpuMs * perFile, m.cpuMs / floor.cpuMs, m.systemMs * perFile);
  }
  std::printf("\n");
}

}  // namespace

// Two JSON documents for apply, as show --json names the files: God Mode
// on in every file, and off in every file.
std::array<std::string, 2> godModeDocuments(const std::vector<std::string>& files) {
  std::array<std::string, 2> names;
  const std::array<const char*, 2> switches{R"(["God Mode"])", "[]"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string json = "[";
    for (const std::string& file : files)
      json += (json.size() > 1 ? ",\n" : "\n") + std::string(R"({"file":")") + file + R"(","switches":)" + switches[i] +
              "}";
    json += "\n]\n";
    names[i] = "godmode" + std::to_string(i) + ".json";
    std::FILE* const out = std::fopen(names[i].c_str(), "w");
    if (out == nullptr || std::fwrite(json.data(), 1, json.size(), out) != json.size() || std::fclose(out) != 0)
      fail("godmode.json");
  }
  return names;
}

int main(int argc, char* argv[]) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  const std::string earlier = argc > 2 ? argv[2] : "";
  const HeadersOnDisk headers(count);
  const std::vector<std::string>& files = headers.names;
  std::printf("%zu headers of %llu bytes on disk under /tmp; medians of timed rounds after one to warm up\n\n",
              files.size(), static_cast<unsigned long long>(mhe::kLevelHeaderSize));

  const auto showFloor = [&](void (*read)(const std::string&)) {
    return [&files, read] {
      for (const std::string& name : files) read(name);
    };
  };
  const auto setFloor = [&](bool flush) {
    return [&files, flush] {
      for (const std::string& name : files) floorSet(name, flush);
    };
  };
  const auto show = [&](const std::string& program, std::vector<std::string> arguments) {
    return [&files, program, arguments] { runProgram(program, arguments, files, false); };
  };
  // The headers' folder is the current one.
  const auto showFolder = [&](const std::string& program, std::vector<std::string> arguments) {
    arguments.emplace_back(".");
    return [program, arguments] { runProgram(program, arguments, {}, false); };
  };
  // apply of what show --json printed: nothing to change. Its peak memory
  // is kept, the largest of its runs.
  const char* const unchanged = "unchanged.json";
  runProgram(MORVANE_HDR, {"show", "--json"}, files, false, unchanged);
  std::vector<long> applyPeakKiB(2, 0);
  const auto applyUnchanged = [&](const std::string& program, long& peakKiB) {
    return [program, &peakKiB, unchanged] {
      peakKiB = std::max(peakKiB, runProgram(program, {"apply", unchanged}, {}, false));
    };
  };
  // Volcano on in one run, off in the next, whichever build runs: every
  // run of either build turns it in every file.
  bool volcanoOn = false;
  const auto setVolcano = [&](const std::string& program, bool preloadNoSync) {
    return [&files, &volcanoOn, program, preloadNoSync] {
      runProgram(program, {"set", (volcanoOn = !volcanoOn) ? "--on" : "--off", "volcano"}, files, preloadNoSync);
    };
  };
  // God Mode on in one run, off in the next.
  const std::array<std::string, 2> documents = godModeDocuments(files);
  const auto applyGodMode = [&](bool preloadNoSync) {
    return [&documents, preloadNoSync, next = std::size_t{0}]() mutable {
      runProgram(MORVANE_HDR, {"apply", documents[next++ % 2]}, {}, preloadNoSync);
    };
  };

  const std::string program = MORVANE_HDR;
  std::vector<Case> reads{{"floor: open, pread 616, close", showFloor(floorShow)},
                          {"floor by the file layer's calls", showFloor(floorShowAsTheFileLayer)},
                          {"morvane-hdr show", show(program, {"show"})},
                          {"morvane-hdr show --json", show(program, {"show", "--json"})},
                          {"morvane-hdr show of the folder", showFolder(program, {"show"})},
                          {"morvane-hdr show --json of the folder", showFolder(program, {"show", "--json"})},
                          {"morvane-hdr apply, nothing to change", applyUnchanged(program, applyPeakKiB[0])}};
  std::vector<Case> writes{{"floor: open, fstat, 5 preads, 5 pwrites, close", setFloor(false)},
                           {"morvane-hdr set, fdatasync a no-op", setVolcano(MORVANE_HDR, true)},
                           {"morvane-hdr apply, fdatasync a no-op", applyGodMode(true)}};
  std::vector<Case> flushed{{"floor with fdatasync per file", setFloor(true)},
                            {"morvane-hdr set (fdatasync per file)", setVolcano(MORVANE_HDR, false)},
                            {"morvane-hdr apply (fdatasync per file)", applyGodMode(false)}};
  if (!earlier.empty()) {
    reads.push_back({"earlier build: show", show(earlier, {"show"})});
    reads.push_back({"earlier build: show --json", show(earlier, {"show", "--json"})});
    reads.push_back({"earlier build: show of the folder", showFolder(earlier, {"show"})});
    reads.push_back({"earlier build: show --json of the folder", showFolder(earlier, {"show", "--json"})});
    reads.push_back({"earlier build: apply, nothing to change", applyUnchanged(earlier, applyPeakKiB[1])});
    writes.push_back({"earlier build: set, fdatasync a no-op", setVolcano(earlier, true)});
    flushed.push_back({"earlier build: set (fdatasync per file)", setVolcano(earlier, false)});
  }
  measure(reads, 11, files.size());
  const double documentMiB = static_cast<double>(std::filesystem::file_size(unchanged)) / (1024.0 * 1024.0);
  std::printf("apply, nothing to change: document %.1f MiB, peak memory %.1f MiB (earlier build %.1f MiB),"
              " twice the document + 20 MiB: %.1f MiB\n\n",
              documentMiB, static_cast<double>(applyPeakKiB[0]) / 1024.0, static_cast<double>(applyPeakKiB[1]) / 1024.0,
              2 * documentMiB + 20);
  measure(writes, 7, files.size());
  measure(flushed, 3, files.size());
  return 0;
}
