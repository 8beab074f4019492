// Runs one Open or one Save of a header file with a plain view and prints
// what the user would see, for running under fault injection:
//
//   loadsave_driver open|save <file> [libfiu command]...
//
// The commands ("enable name=posix/io/rw/pwrite,failinfo=28") take effect
// just before the command under test, so that a save's file is first opened
// as the user opens it, answering Yes to the size question. A save writes
// editedSettings(). An open answers the size question No.
#include <fiu-control.h>
#include <fiu.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "editor/Editor.h"
#include "tests/support/PlainEditorView.h"
#include "tests/support/HeaderBytes.h"

using namespace mhe;

namespace {

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

std::string ticksOf(const LevelSettings& settings) {
  std::string ticks;
  for (bool on : settings.ticks) ticks += on ? '1' : '0';
  return ticks;
}

// False when a command is not one libfiu understands.
bool injectFaults(int count, char* commands[]) {
  if (count > 0 && fiu_init(0) != 0) return false;
  for (int i = 0; i < count; ++i) {
    char* error = nullptr;
    if (fiu_rc_string(commands[i], &error) != 0) {
      std::fprintf(stderr, "loadsave_driver: %s: %s\n", commands[i], error != nullptr ? error : "rejected");
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool open = argc >= 3 && std::strcmp(argv[1], "open") == 0;
  const bool save = argc >= 3 && std::strcmp(argv[1], "save") == 0;
  if (!open && !save) {
    std::fprintf(stderr, "usage: loadsave_driver open|save <file> [libfiu command]...\n");
    return 2;
  }
  PlainEditorView view;
  Editor editor(view);
  if (save) {
    view.questionAnswer = Answer::Yes;
    editor.openPickedFile(argv[2]);
    if (editor.openPath().empty()) {
      std::fprintf(stderr, "loadsave_driver: %s does not open\n", argv[2]);
      return 2;
    }
    view.settings = editedSettings();
    view.previewEvents.clear();
    view.messages.clear();
    view.questionAnswer = Answer::No;
  }
  if (!injectFaults(argc - 3, argv + 3)) return 2;
  if (open) {
    editor.openPickedFile(argv[2]);
  } else {
    editor.save();
  }

  for (const ShownMessage& message : view.messages) {
    std::printf("%s: %s\n", iconName(message.icon), escaped(message.text).c_str());
    if (!message.detail.empty()) std::printf("reason: %s\n", message.detail.c_str());
  }
  for (const std::string& event : view.previewEvents) std::printf("preview: %s\n", event.c_str());
  std::printf("open: %s\n", editor.openPath().c_str());
  if (open)
    std::printf("settings: %s %d %d\n", ticksOf(view.settings).c_str(), view.settings.selection(List::MapTexture),
                view.settings.selection(List::ObjectBank));
  return 0;
}
