// One load and one save of a 616-byte header file on disk, beside the floor:
// the same reads and writes done with bare system calls and nothing else.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/Editor.h"
#include "tests/support/PlainEditorView.h"
#include "tests/support/HeaderBytes.h"

using namespace mhe;

namespace {

// A 616-byte header in a fresh folder under /tmp, removed at the end.
class HeaderOnDisk {
 public:
  HeaderOnDisk() {
    std::string folder = "/tmp/bench_header-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    folder_ = folder;
    path = folder + "/level.hdr";
    const std::string bytes = headerFixture(kLevelHeaderSize);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    close(fd);
  }
  ~HeaderOnDisk() { std::filesystem::remove_all(folder_); }

  std::string path;

 private:
  std::filesystem::path folder_;
};

const HeaderOnDisk& header() {
  static const HeaderOnDisk onDisk;
  return onDisk;
}

void rawLoad(const char* path) {
  std::uint32_t fields[5] = {};
  const int fd = open(path, O_RDONLY);
  for (const FieldPlace& place : kFieldPlaces) {
    benchmark::DoNotOptimize(pread(fd, &fields[static_cast<int>(place.field)], place.width, place.offset));
  }
  close(fd);
  benchmark::DoNotOptimize(fields);
}

void rawSave(const char* path) {
  const std::uint32_t fields[5] = {0x95554, 0x8150, 0x2, 35, 6};
  const int fd = open(path, O_RDWR);
  for (const FieldPlace& place : kFieldPlaces) {
    benchmark::DoNotOptimize(pwrite(fd, &fields[static_cast<int>(place.field)], place.width, place.offset));
  }
  fdatasync(fd);
  close(fd);
}

// The header open in an editor, as Open leaves it; each load is a Reset.
struct OpenHeader {
  PlainEditorView view;
  Editor editor{view};

  OpenHeader() { editor.openPickedFile(header().path); }
};

void loadAndSaveHeader(benchmark::State& run) {
  OpenHeader open;
  for (auto _ : run) {
    open.editor.reset();
    open.editor.save();
    open.view.messages.clear();
    open.view.previewEvents.clear();
  }
  if (open.editor.openPath().empty()) run.SkipWithError("the header did not load");
}

void loadAndSaveFloor(benchmark::State& run) {
  for (auto _ : run) {
    rawLoad(header().path.c_str());
    rawSave(header().path.c_str());
  }
}

void loadHeaderOnly(benchmark::State& run) {
  OpenHeader open;
  for (auto _ : run) {
    open.editor.reset();
    open.view.previewEvents.clear();
  }
  if (!open.view.messages.empty()) run.SkipWithError("the header did not load silently");
}

void loadFloor(benchmark::State& run) {
  for (auto _ : run) rawLoad(header().path.c_str());
}

}  // namespace

BENCHMARK(loadAndSaveHeader);
BENCHMARK(loadAndSaveFloor);
BENCHMARK(loadHeaderOnly);
BENCHMARK(loadFloor);

BENCHMARK_MAIN();
