// The folder the first Open starts in.
#pragma once

#include <optional>
#include <string>

// Makes the program's own folder, then the game's Levels folder when the
// installation record names one that exists, the current directory. Returns
// the error to show when the record holds InstallPath in a form that cannot be
// read.
std::optional<std::string> chooseStartFolder();
