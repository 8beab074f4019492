// The main window's creation handler.
#pragma once

namespace mhe {

// Makes the game's Levels folder, else the program's own folder, the folder
// the first Open starts in. An installation record that cannot be read is
// shown in the application's error box; start-up goes on.
void enterStartFolder();

}  // namespace mhe
