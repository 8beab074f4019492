// The layout is drawn in pixels at 96 dots per inch; on denser screens every
// place and size grows with the screen's dots per inch.
#pragma once

#include <windows.h>

namespace mhe {

inline int scaledToDpi(int designPixels, UINT dpi) {
  return MulDiv(designPixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

}  // namespace mhe
