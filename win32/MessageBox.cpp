#include "win32/MessageBox.h"

#include <shellapi.h>

#include <algorithm>
#include <string>

#include "editor/WindowLayout.h"
#include "platform/WideText.h"

namespace mhe {
namespace {

UINT boxStyle(const ShownMessage& message) {
  UINT style = message.buttons == Buttons::YesNo ? MB_YESNO : MB_OK;
  switch (message.icon) {
    case Icon::Error: style |= MB_ICONERROR; break;
    case Icon::Warning: style |= MB_ICONWARNING; break;
    case Icon::Information: style |= MB_ICONINFORMATION; break;
  }
  // No is the second button of a Yes/No box.
  if (message.defaultAnswer == Answer::No) style |= MB_DEFBUTTON2;
  return style;
}

// The words break their line with a carriage return alone, as the system's
// box has always shown them; the detail stands below a blank line.
std::string boxText(const ShownMessage& message) {
  std::string words = message.text;
  std::ranges::replace(words, '\n', '\r');
  return message.detail.empty() ? words : words + "\n\n" + message.detail;
}

}  // namespace

Answer showMessageBox(HWND owner, const ShownMessage& message) {
  // The box disables its owner, which still takes dropped files: it takes
  // none while the box is up.
  const bool takesDrops = owner != nullptr && (GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
  if (takesDrops) DragAcceptFiles(owner, FALSE);
  const int chosen =
      MessageBoxW(owner, toWide(boxText(message)).c_str(), toWide(kApplicationTitle).c_str(), boxStyle(message));
  if (takesDrops && IsWindow(owner)) DragAcceptFiles(owner, TRUE);
  switch (chosen) {
    case IDYES: return Answer::Yes;
    case IDNO: return Answer::No;
    default: break;
  }
  return message.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
}

}  // namespace mhe
