// The Qt controls of the window, made from the layout table.
#pragma once

class QFont;
class QWidget;

namespace mhe {

// The font the layout is drawn for, with Liberation Sans standing in where
// "MS Sans Serif" is missing.
QFont windowFont();

// Makes every control of kControls and kTickColumns as a child of window,
// named after it, in table order so that Tab visits them in that order.
void buildControls(QWidget& window);

}  // namespace mhe
