// The Windows program: shows the editor window and runs until the window is
// closed. It reads no command-line arguments and ends with exit code 0.
#include <windows.h>
// needs <windows.h> first
#include <commctrl.h>

#include <cstdlib>

#include "editor/StartFolder.h"
#include "platform/Process.h"
#include "win32/MainWindow.h"
#include "win32/MessageBox.h"

namespace {

// The window's creation handler: the start folder, and the error box when
// the installation record could not be read, before the window shows.
void onWindowCreated(mhe::MainWindow& window) {
  const mhe::StartFolder start = mhe::chooseStartFolder();
  mhe::setCurrentDirectory(start.folder);  // a failure leaves it where it was
  if (start.message) mhe::showMessageBox(window.handle(), *start.message);
}

void runMessageLoop(mhe::MainWindow& window) {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (window.takesBeforeDispatch(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  const INITCOMMONCONTROLSEX commonControls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&commonControls);
  if (!mhe::MainWindow::registerClasses(instance)) return EXIT_FAILURE;

  mhe::MainWindow window(instance, onWindowCreated);
  if (!window.created()) return EXIT_FAILURE;
  window.show(showCommand);
  runMessageLoop(window);
  return 0;
}
