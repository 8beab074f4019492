// The program's message boxes over Qt.
#pragma once

#include <string>

class QWidget;

namespace mhe {

// Shows a modal message box owned by owner and waits for the answer. style
// combines the values in editor/Messages.h: the buttons (MB_OK or
// MB_YESNO), the icon and, with MB_DEFBUTTON2, the second button as default.
// A carriage return in text starts a new line. detail, when not empty, is
// shown beneath text as the box's informative text. Returns IDOK, IDYES or IDNO;
// a Yes/No box closed without an answer returns IDNO.
int showMessageBox(QWidget* owner, const std::string& text, const std::string& detail, const std::string& caption,
                   unsigned style);

// The application's own error box for an error's message (see errorBoxText):
// error icon, OK, the application's display name as caption.
void showErrorBox(const std::string& message);

}  // namespace mhe
