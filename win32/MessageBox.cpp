#include "win32/MessageBox.h"

#include "editor/WindowLayout.h"
#include "platform/WideText.h"

namespace mhe {

int showMessageBox(HWND owner, const std::string& text, const std::string& detail, unsigned style) {
  const std::string shown = detail.empty() ? text : text + "\n\n" + detail;
  return MessageBoxW(owner, toWide(shown).c_str(), toWide(kApplicationTitle).c_str(), style);
}

}  // namespace mhe
