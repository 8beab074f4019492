// Runs one load or save of a header file with the editor's state in plain
// variables and prints what the user would see, for running under fault
// injection:
//
//   loadsave_driver load|save <file>
//
// A save writes every other tick, map texture "Z" and object bank "5". The
// size question is answered No.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/FileCommands.h"
#include "support/PlainEditorState.h"

using namespace mhe;

namespace {

std::string bareName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\r' ? std::string("\\r") : std::string(1, c);
  return out;
}

std::string ticksOf(const LevelSettings& view) {
  std::string ticks;
  for (bool on : view.ticks) ticks += on ? '1' : '0';
  return ticks;
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool load = argc == 3 && std::strcmp(argv[1], "load") == 0;
  const bool save = argc == 3 && std::strcmp(argv[1], "save") == 0;
  if (!load && !save) {
    std::fprintf(stderr, "usage: loadsave_driver load|save <file>\n");
    return 2;
  }
  // The file is open as a load leaves it. Its identity is taken with stat()
  // rather than an open: under fault injection a failing close() would keep
  // the descriptor, and its lock, for the rest of the run.
  PlainEditorState state;
  state.file = argv[2];
  state.shownName = bareName(argv[2]);
  struct stat status {};
  if (stat(argv[2], &status) == 0) {
    state.loaded = {{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)},
                    static_cast<std::uint64_t>(status.st_size)};
  }
  if (load) {
    loadHeader(state);
  } else {
    for (std::size_t i = 0; i < kTickCount; i += 2) state.view.ticks[i] = true;
    state.view.mapTexture = 35;
    state.view.objectBank = 4;
    saveHeader(state);
  }

  for (const PlainEditorState::ShownMessage& message : state.messages) {
    std::printf("message 0x%x: %s\n", message.style, escaped(message.text).c_str());
    if (!message.detail.empty()) std::printf("reason: %s\n", message.detail.c_str());
  }
  for (const std::string& event : state.events) std::printf("event: %s\n", event.c_str());
  std::printf("current: %s\n", state.file.c_str());
  if (load) std::printf("view: %s %d %d\n", ticksOf(state.view).c_str(), state.view.mapTexture, state.view.objectBank);
  return 0;
}
