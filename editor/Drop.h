// Files dropped on the window from a file manager: a drop opens a file
// exactly as Open does once the user picked that file in the open dialog.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "editor/Editor.h"

namespace mhe {

// The file a drop opens: the first dropped item that is a local file. A
// folder or a device (\\.\NUL, /dev/null) is passed over, and so is an item
// that is no local file (a web address), which a front-end gives as an empty
// path. Nothing when no item is a local file.
std::optional<std::string> droppedFileToOpen(std::span<const std::string> dropped);

// A drop on the window: the current directory becomes the folder of the
// file to open, as after a pick in the open dialog, and the editor opens it
// (with the same size question and messages). A drop with nothing to open,
// or one while a message box is up, changes nothing.
void openDroppedFile(Editor& editor, std::span<const std::string> dropped);

}  // namespace mhe
