// The window's commands: what its four buttons do, and its keyboard
// shortcuts, Ctrl and a letter, from wherever the keyboard focus is in the
// window. The buttons' captions show no accelerator letters, and Enter and
// Escape press no button.
#pragma once

#include <array>

#include "editor/WindowLayout.h"

namespace mhe {

// What a shortcut does: a file command, as its button does, or quit, as
// closing the window does.
enum class Command { Open, Save, Reset, Close, Quit };

struct ButtonCommand {
  ControlId button;
  Command command;
};

inline constexpr std::array<ButtonCommand, 4> kButtonCommands{{
    {kOpenButton, Command::Open},
    {kSaveButton, Command::Save},
    {kResetButton, Command::Reset},
    {kCloseButton, Command::Close},
}};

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
