// The folder the first Open starts in: the game's Levels folder when the
// game's installation record names one that exists, else the executable's own.
#pragma once

#include <optional>
#include <string>

namespace mhe {

// Makes the executable's folder the current directory, then the game's
// Levels folder when the installation record names one that exists. The
// record is the one in the first Wine prefix whose record holds InstallPath,
// searched in the order of mhe::winePrefixes(); the path lies in that prefix.
// Returns the error text when the record's value could not be read as text
// (the front-end shows it in the application's error box), else nothing.
std::optional<std::string> chooseStartFolder();

}  // namespace mhe
