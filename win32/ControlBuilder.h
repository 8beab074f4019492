// The Win32 controls of the window, made from the layout table, and their
// places at the window's dots per inch.
#pragma once

#include <windows.h>

#include <array>
#include <optional>

#include "editor/WindowLayout.h"

namespace mhe {

// The font the layout is drawn for, "MS Sans Serif" at 8 points, at dpi.
HFONT makeWindowFont(UINT dpi);

// While it lives, a control of a window not yet shown neither invalidates
// nor redraws itself: a list sized or filled step by step does so at every
// step otherwise, at a few requests to Wine's server each. It redraws
// nothing when it ends, so it is not for a window on screen.
class RedrawPause {
 public:
  explicit RedrawPause(HWND control);
  ~RedrawPause();
  RedrawPause(const RedrawPause&) = delete;
  RedrawPause& operator=(const RedrawPause&) = delete;

 private:
  HWND control_;
};

// Every control of the window, by its ControlId.
class Controls {
 public:
  // Makes every control of kWindowControls as a child of window, in table
  // order, which is the Tab order, with font and at its place at dpi (as
  // layOut gives it). Each control's ID is the index of its ControlId plus
  // kFirstControlId (no control is IDOK or IDCANCEL, which Enter and Escape
  // send). False when one cannot be made.
  bool build(HWND window, HINSTANCE instance, UINT dpi, HFONT font);

  HWND handle(ControlId id) const { return handles_[id.index]; }

  // The control of a window handle; nothing for a window that is none.
  std::optional<ControlId> idOf(HWND handle) const;

  // Gives every control the font and its place and size at dpi:
  // labels fit their text, lists drop down kListRowsShown rows, previews
  // keep their own size.
  void layOut(UINT dpi, HFONT font) const;

  static constexpr int kFirstControlId = 1000;

 private:
  std::array<HWND, kControlCount> handles_{};
};

}  // namespace mhe
