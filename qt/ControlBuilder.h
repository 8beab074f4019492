// The Qt controls of the window, made from the layout table.
#pragma once

#include <array>

#include "editor/WindowLayout.h"

class QFont;
class QWidget;

namespace mhe {

// The widgets of the window, by the index of their ControlId.
using Controls = std::array<QWidget*, kControlCount>;

// The font the layout is drawn for, with Liberation Sans standing in where
// "MS Sans Serif" is missing.
QFont windowFont();

// Makes every control of kWindowControls as a child of window or of its
// group box, named after it, in table order so that Tab visits them in that
// order. Labels fit their text.
Controls buildControls(QWidget& window);

}  // namespace mhe
