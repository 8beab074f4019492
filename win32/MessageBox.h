// The editor's message boxes: the system's own, owned by the window.
#pragma once

#include <windows.h>

#include "editor/Messages.h"

namespace mhe {

// A modal box owned by owner, captioned with the application title, showing
// the text, its line breaks as carriage returns, and, a blank line below it,
// the detail when that is not empty.
// Returns the button chosen; a Yes/No box that could not be shown answers No.
// While the box is up its owner takes no dropped files.
Answer showMessageBox(HWND owner, const ShownMessage& message);

}  // namespace mhe
