// Any file contents of any length through a load (answering Yes to the size
// question) and two saves of what was loaded. The load must show the fields
// the file holds, the first save must change nothing but the twelve known
// bytes, and the second nothing at all; anything else aborts so that the
// fuzzer reports it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "tests/support/PlainEditorView.h"
#include "tests/support/HeaderBytes.h"

using namespace mhe;

namespace {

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

void writeFile(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  expect(fd >= 0, "the scratch file opens");
  expect(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "the scratch file is written");
  close(fd);
}

std::string readFile(const std::string& path) {
  std::string bytes;
  const int fd = open(path.c_str(), O_RDONLY);
  expect(fd >= 0, "the scratch file opens");
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(got));
  close(fd);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFile scratch;
  const std::string before(reinterpret_cast<const char*>(data), size);
  writeFile(scratch.path, before);

  PlainEditorView view;
  Editor editor(view);
  view.questionAnswer = Answer::Yes;
  editor.openPickedFile(scratch.path);
  const LevelSettings loaded = decodeHeader(fieldsOf(before));
  expect(view.messages.size() == (size == 616 ? 0u : 1u), "only a file of another size brings the question");
  expect(editor.openPath() == scratch.path, "the file stays open");
  expect(view.settings == loaded, "the load shows the file's fields");
  expect(view.previewEvents.size() == 2, "both previews follow");

  view.messages.clear();
  editor.save();
  expect(view.messageTexts() == std::vector<std::string>{"Saved!"}, "the save is confirmed");
  const std::string saved = afterSave(before, encodeHeader(loaded));
  expect(readFile(scratch.path) == saved, "only the twelve bytes change");

  // Nobody else touched the file: saving again writes the same bytes.
  editor.save();
  expect(view.messageTexts() == std::vector<std::string>{"Saved!", "Saved!"}, "a second save is confirmed");
  expect(readFile(scratch.path) == saved, "a second save changes nothing");
  return 0;
}
