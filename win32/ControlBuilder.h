// The Win32 controls of the window, made from the layout table, and their
// places at the window's dots per inch.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "editor/WindowLayout.h"

namespace mhe {

// The font the layout is drawn for, "MS Sans Serif" at 8 points, at dpi.
HFONT makeWindowFont(UINT dpi);

// Every control of the window, by its name in the layout table.
class Controls {
 public:
  // Makes every control of kControls and kTickColumns as a child of window,
  // in table order, which is the Tab order. Each control's ID is its
  // position in that order plus kFirstControlId (no control is IDOK or
  // IDCANCEL, which Enter and Escape send). False when one cannot be made.
  bool build(HWND window, HINSTANCE instance);

  // The control of that name, ASCII letters compared without regard to case;
  // nullptr when there is none.
  HWND find(std::string_view name) const;

  // Gives every control the font and its place and size at dpi: labels fit
  // their text, lists drop down kListRowsShown rows, previews keep their own
  // size.
  void layOut(UINT dpi, HFONT font) const;

  static constexpr int kFirstControlId = 1000;

 private:
  struct Control {
    ControlPlace place;  // left and top within the window's client area
    HWND handle;
  };
  std::vector<Control> controls_;
};

}  // namespace mhe
