#include "win32/MainWindow.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "editor/Drop.h"
#include "editor/WindowLayout.h"
#include "platform/Process.h"
#include "platform/WideText.h"
#include "win32/Dpi.h"
#include "win32/MessageBox.h"
#include "win32/OpenDialog.h"
#include "win32/PreviewControl.h"

namespace mhe {
namespace {

// The window class is named after the window's class in the design.
constexpr const wchar_t* kWindowClass = L"TMorvaneHdrEdt";

// A single fixed border with the system menu, close and minimise, no
// maximise: the user cannot resize the window.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// A shortcut's command comes as WM_COMMAND with its ID, which is its place
// in kShortcuts plus this; no control and neither IDOK nor IDCANCEL has one
// of these IDs.
constexpr WORD kFirstShortcutId = 100;

// The accelerator table of kShortcuts: Ctrl and the letter's key.
HACCEL makeShortcuts() {
  std::array<ACCEL, kShortcuts.size()> keys{};
  for (std::size_t i = 0; i < kShortcuts.size(); ++i)
    keys[i] = {FVIRTKEY | FCONTROL, static_cast<WORD>(kShortcuts[i].letter), static_cast<WORD>(kFirstShortcutId + i)};
  return CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

// Enter and Escape press no button: no button is the default or the cancel
// button. The dialog manager, though, makes a push button the default one
// when Tab moves the focus onto it and then presses it on Enter; so these
// keys go only to a control that asks for them, as a dropped-down list does.
bool pressesNothing(const MSG& message) {
  if (message.message != WM_KEYDOWN || (message.wParam != VK_RETURN && message.wParam != VK_ESCAPE)) return false;
  const LRESULT wanted = SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message));
  return (wanted & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS)) == 0;
}

// The window's frame for its client area at dpi, centred in a screen's
// work area.
RECT centredFrame(const RECT& area, UINT dpi) {
  RECT frame{0, 0, scaledToDpi(kClientWidth, dpi), scaledToDpi(kClientHeight, dpi)};
  AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, 0, dpi);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const int left = area.left + (area.right - area.left - width) / 2;
  const int top = area.top + (area.bottom - area.top - height) / 2;
  return {left, top, left + width, top + height};
}

void addEntry(HWND list, const std::string& label) {
  SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(label).c_str()));
}

}  // namespace

bool MainWindow::registerClasses(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, L"MAINICON");
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kWindowClass;
  return RegisterClassExW(&windowClass) != 0 && registerPreviewClass(instance);
}

MainWindow::MainWindow(HINSTANCE instance, const std::function<void(MainWindow&)>& onCreate) : instance_(instance) {
  // Made centred on the primary screen, so that it takes that screen's dots
  // per inch, and sized for the system's, which are that screen's as a rule
  // (centreOnScreen sizes it again where they are not).
  MONITORINFO primary{};
  primary.cbSize = sizeof primary;
  GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary);
  const RECT frame = centredFrame(primary.rcWork, GetDpiForSystem());
  // Files dropped from a file manager come as WM_DROPFILES.
  window_ = CreateWindowExW(WS_EX_ACCEPTFILES, kWindowClass, toWide(kApplicationTitle).c_str(), kWindowStyle,
                            frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                            instance, this);
  if (window_ == nullptr) return;
  shortcuts_ = makeShortcuts();
  if (onCreate) onCreate(*this);
  centreOnScreen();
}

MainWindow::~MainWindow() {
  if (shortcuts_ != nullptr) DestroyAcceleratorTable(shortcuts_);
}

void MainWindow::show(int showCommand) {
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
}

// The shortcuts work from any control of the window; Tab and Shift+Tab move
// through the controls in the order they were made.
bool MainWindow::takesBeforeDispatch(MSG& message) {
  if (window_ == nullptr) return false;
  return pressesNothing(message) || TranslateAcceleratorW(window_, shortcuts_, &message) != 0 ||
         IsDialogMessageW(window_, &message) != 0;
}

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {  // the last message the window gets
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->handleMessage(message, wParam, lParam);
}

LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return buildControls() ? 0 : -1;
    case WM_COMMAND:
      // An accelerator sends 1 and no control.
      if (lParam == 0 && HIWORD(wParam) == 1)
        runShortcut(LOWORD(wParam));
      else
        runCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_CTLCOLORSTATIC:
      if (const std::optional<Colour> colour = textColourOf(reinterpret_cast<HWND>(lParam))) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(colour->red, colour->green, colour->blue));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case WM_DROPFILES: openDropped(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focused = GetFocus();
        if (focused != nullptr && IsChild(window_, focused)) focusedControl_ = focused;
      }
      break;
    case WM_SETFOCUS:
      if (focusedControl_ != nullptr) SetFocus(focusedControl_);
      return 0;
    case WM_DPICHANGED: {
      useDpi(HIWORD(wParam));
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

// The controls at the window's dots per inch, with its font.
bool MainWindow::buildControls() {
  dpi_ = GetDpiForWindow(window_);
  font_.reset(makeWindowFont(dpi_));
  if (!controls_.build(window_, instance_, dpi_, font_.get())) return false;
  fillLists();
  // The first control in Tab order that takes the focus.
  focusedControl_ = controls_.handle(kFileNameBox);
  return true;
}

// Entries in the order given, unsorted; no entry is selected at first.
// The window is not shown yet: no list redraws itself entry by entry.
void MainWindow::fillLists() {
  for (const List list : kLists) {
    const HWND box = controls_.handle(listBox(list));
    const RedrawPause paused(box);
    for (int entry = 0; entry < entryCount(list); ++entry) addEntry(box, entryLabel(list, entry));
  }
}

// A control's own text colour, from the layout; nothing for the system's.
std::optional<Colour> MainWindow::textColourOf(HWND handle) const {
  const std::optional<ControlId> id = controls_.idOf(handle);
  return id ? control(*id).textColour : std::nullopt;
}

void MainWindow::runCommand(HWND control, UINT notification) {
  if (control == nullptr) return;  // Enter and Escape send IDOK and IDCANCEL with no control
  for (const ButtonCommand& button : kButtonCommands)
    if (notification == BN_CLICKED && controls_.handle(button.button) == control) run(button.command);
  // A list's CBN_SELCHANGE comes with every pick and every arrow-key step,
  // the list dropped down or not, and never when code sets the selection.
  for (const List list : kLists)
    if (notification == CBN_SELCHANGE && controls_.handle(listBox(list)) == control) editor_.selectionChanged(list);
}

void MainWindow::runShortcut(UINT id) {
  if (id >= kFirstShortcutId && id < kFirstShortcutId + kShortcuts.size())
    run(kShortcuts[id - kFirstShortcutId].command);
}

void MainWindow::run(Command command) {
  const Editor::FrontEndCommand own = editor_.run(command);
  if (own == Editor::FrontEndCommand::PickFileToOpen) openFile();
  // As the window's close box does.
  if (own == Editor::FrontEndCommand::CloseWindow) PostMessageW(window_, WM_CLOSE, 0, 0);
}

// The font and every place and size at the screen's new dots per inch.
void MainWindow::useDpi(UINT dpi) {
  dpi_ = dpi;
  const auto previousFont = std::move(font_);  // in use until every control has the new one
  font_.reset(makeWindowFont(dpi));
  controls_.layOut(dpi, font_.get());
}

// Moved only where it was not made centred at its dots per inch.
void MainWindow::centreOnScreen() {
  MONITORINFO screen{};
  screen.cbSize = sizeof screen;
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &screen);
  const RECT frame = centredFrame(screen.rcWork, dpi_);
  RECT now{};
  GetWindowRect(window_, &now);
  if (EqualRect(&now, &frame) == 0)
    SetWindowPos(window_, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The dropped paths, in the order the drop gives them; the drop's memory is
// given back before the file opens. As after a pick in the open dialog, the
// current directory becomes the file's folder first (a failure leaves it
// where it was).
void MainWindow::openDropped(HDROP drop) {
  std::vector<std::string> dropped;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
    dropped.push_back(toUtf8(path));
  }
  DragFinish(drop);
  const std::optional<std::string> path = fileToOpenOnDrop(editor_, dropped);
  if (!path) return;
  setCurrentDirectory(folderOf(*path));
  editor_.openPickedFile(*path);
}

void MainWindow::openFile() {
  if (const std::optional<std::string> picked = pickHeaderFile(window_)) editor_.openPickedFile(*picked);
}

void MainWindow::showFileName(const std::string& name) {
  SetWindowTextW(controls_.handle(kFileNameBox), toWide(name).c_str());
}

bool MainWindow::isChecked(std::size_t tick) const {
  return SendMessageW(controls_.handle(tickBox(tick)), BM_GETCHECK, 0, 0) == BST_CHECKED;
}
void MainWindow::setChecked(std::size_t tick, bool checked) {
  SendMessageW(controls_.handle(tickBox(tick)), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// CB_GETCURSEL gives CB_ERR, -1, for no selection; CB_SETCURSEL with -1
// clears it.
int MainWindow::selection(List list) const {
  return static_cast<int>(SendMessageW(controls_.handle(listBox(list)), CB_GETCURSEL, 0, 0));
}
void MainWindow::setSelection(List list, int entry) {
  SendMessageW(controls_.handle(listBox(list)), CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

void MainWindow::showPreview(List list, const EmbeddedPicture& picture, const std::string&) {
  showPreviewPicture(controls_.handle(previewOf(list)), picture, pictures_.pixels(picture));
}

void MainWindow::clearPreviews() {
  for (const List list : kLists) clearPreview(controls_.handle(previewOf(list)));
}

Answer MainWindow::showMessage(const ShownMessage& message) { return showMessageBox(window_, message); }

}  // namespace mhe
