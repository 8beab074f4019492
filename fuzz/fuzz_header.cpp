// Any file contents of any length through a load (answering Yes to the size
// question) and a save of what was loaded. The load must show the fields the
// file holds, and the save must change nothing but the twelve known bytes;
// anything else aborts so that the fuzzer reports it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/FileCommands.h"
#include "support/PlainEditorState.h"

using namespace mhe;

namespace {

using Bytes = std::vector<std::uint8_t>;

void expect(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "violated: %s\n", what);
  std::abort();
}

// A fresh folder for the one file the runs share, on a memory file system
// when there is one, so that the save's flush to disk costs little.
class ScratchFile {
 public:
  ScratchFile() {
    std::string folder =
        (std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/fuzz_header-XXXXXX");
    expect(mkdtemp(folder.data()) != nullptr, "a scratch folder can be made");
    folder_ = folder;
    path = folder + "/level.hdr";
  }
  ~ScratchFile() { std::filesystem::remove_all(folder_); }

  std::string path;

 private:
  std::filesystem::path folder_;
};

void writeFile(const std::string& path, const Bytes& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  expect(fd >= 0, "the scratch file opens");
  expect(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "the scratch file is written");
  close(fd);
}

Bytes readFile(const std::string& path) {
  Bytes bytes;
  const int fd = open(path.c_str(), O_RDONLY);
  expect(fd >= 0, "the scratch file opens");
  std::uint8_t buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + got);
  close(fd);
  return bytes;
}

// The five fields as a file holds them; a byte beyond the end counts as 0.
LevelHeader fieldsOf(const Bytes& bytes) {
  const auto at = [&](std::size_t i) -> std::uint32_t { return i < bytes.size() ? bytes[i] : 0; };
  LevelHeader header;
  header.spells = at(0) | at(1) << 8 | at(2) << 16 | at(3) << 24;
  header.buildings = at(4) | at(5) << 8 | at(6) << 16 | at(7) << 24;
  header.mapTexture = static_cast<std::uint8_t>(at(96));
  header.objectBank = static_cast<std::uint8_t>(at(97));
  header.miscFlags = static_cast<std::uint16_t>(at(98) | at(99) << 8);
  return header;
}

// The file after saving header into it: at least 100 bytes long, the twelve
// bytes rewritten, every other byte as before (0 where the file had none).
Bytes savedInto(Bytes bytes, const LevelHeader& header) {
  if (bytes.size() < 100) bytes.resize(100, 0);
  for (std::size_t i = 0; i < 4; ++i) {
    bytes[i] = static_cast<std::uint8_t>(header.spells >> (8 * i));
    bytes[4 + i] = static_cast<std::uint8_t>(header.buildings >> (8 * i));
  }
  bytes[96] = header.mapTexture;
  bytes[97] = header.objectBank;
  bytes[98] = static_cast<std::uint8_t>(header.miscFlags);
  bytes[99] = static_cast<std::uint8_t>(header.miscFlags >> 8);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFile scratch;
  const Bytes before(data, data + size);
  writeFile(scratch.path, before);

  PlainEditorState state(scratch.path, "level.hdr");
  state.questionAnswer = IDYES;
  loadHeader(state);
  const LevelSettings loaded = decodeHeader(fieldsOf(before));
  expect(state.messages.size() == (size == 616 ? 0u : 1u), "only a file of another size brings the question");
  expect(state.file == scratch.path, "the file stays open");
  expect(state.view == loaded, "the load shows the file's fields");
  expect(state.events.size() == 2, "both change events fire");

  state.messages.clear();
  saveHeader(state);
  expect(state.messageTexts() == std::vector<std::string>{"Saved!"}, "the save is confirmed");
  expect(readFile(scratch.path) == savedInto(before, encodeHeader(loaded)), "only the twelve bytes change");
  return 0;
}
