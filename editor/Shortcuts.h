// The window's keyboard shortcuts: Ctrl and a letter, from wherever the
// keyboard focus is in the window. The buttons' captions show no accelerator
// letters, and Enter and Escape press no button.
#pragma once

#include <array>

namespace mhe {

// What a shortcut does: a file command, as its button does, or quit, as
// closing the window does.
enum class Command { Open, Save, Reset, Close, Quit };

struct Shortcut {
  char letter;  // with Ctrl: 'O' is Ctrl+O
  Command command;
  const char* name;  // the command's name, as the manual pages and READMEs list it
};

inline constexpr std::array<Shortcut, 5> kShortcuts{{
    {'O', Command::Open, "Open"},
    {'S', Command::Save, "Save"},
    {'R', Command::Reset, "Reset"},
    {'W', Command::Close, "Close"},
    {'Q', Command::Quit, "Quit"},
}};

}  // namespace mhe
