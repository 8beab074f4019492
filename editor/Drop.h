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

// The file a drop on the window opens, as droppedFileToOpen gives it; nothing
// while a message box is up, since the editor then takes no drop. A
// front-end opens it with Editor::openPickedFile (the same size question and
// messages as Open), after doing to the process what a pick in its open
// dialog does: on a desktop, the current directory becomes the file's folder.
// A drop with nothing to open changes nothing: the open file stays open.
std::optional<std::string> fileToOpenOnDrop(const Editor& editor, std::span<const std::string> dropped);

}  // namespace mhe
