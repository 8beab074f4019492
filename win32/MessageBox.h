// The editor's message boxes: the system's own, owned by the window.
#pragma once

#include <windows.h>

#include <string>

namespace mhe {

// A modal box owned by owner, captioned with the application title, showing
// text and, a blank line below it, detail when that is not empty. style is
// the box's MB_* style; returns the button chosen (IDOK, IDYES, IDNO), or 0
// when the box could not be shown.
int showMessageBox(HWND owner, const std::string& text, const std::string& detail, unsigned style);

}  // namespace mhe
