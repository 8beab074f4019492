// The baselines for start-up under Wine: a bare Win32 window of the editor's
// size and kind (client area 522 x 371, fixed border, centred), with nothing
// in it; built with BARE_WINDOW_TEXT, the same window showing one line of
// text, which loads a font as every window with text must (with no window
// manager, Wine draws no caption); built with BARE_WINDOW_CHECK_BOX, the same
// window holding one native check box, the system's own control (linked with
// the editor's manifest, that control is one of the common controls 6, as
// the editor's are).
#include <windows.h>

namespace {

constexpr int kClientWidth = 522;
constexpr int kClientHeight = 371;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = L"BareWindow";
  if (RegisterClassExW(&windowClass) == 0) return 1;

  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT screen;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
  HWND window = CreateWindowExW(
      0, L"BareWindow", L"Bare window", kStyle, screen.left + (screen.right - screen.left - width) / 2,
      screen.top + (screen.bottom - screen.top - height) / 2, width, height, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
#ifdef BARE_WINDOW_TEXT
  CreateWindowExW(0, L"STATIC", L"Morvane HDR Editor", WS_CHILD | WS_VISIBLE, 8, 8, 200, 13, window, nullptr, instance,
                  nullptr);
#endif
#ifdef BARE_WINDOW_CHECK_BOX
  CreateWindowExW(0, L"BUTTON", L"Fog of War", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 16, 128, 97, 17,
                  window, nullptr, instance, nullptr);
#endif
  ShowWindow(window, showCommand);
  UpdateWindow(window);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
