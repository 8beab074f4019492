// The view contract (tests/support/ViewContract.h) for the Win32 window,
// under Wine: its controls are read and used through the messages a user's
// input sends, and its message boxes, the system's own, are answered from a
// timer that runs inside their modal loop. Then the window's shortcuts, as
// its message loop meets them.
#include <windows.h>
// needs <windows.h> first
#include <commctrl.h>
#include <shlobj.h>

#include <cstring>
#include <algorithm>
#include <deque>
#include <functional>
#include <utility>

#include "editor/Shortcuts.h"
#include "platform/WideText.h"
#include "tests/support/ViewContract.h"
#include "win32/ControlBuilder.h"
#include "platform/Process.h"
#include "win32/MainWindow.h"
#include "win32/OpenDialog.h"
#include "win32/PreviewControl.h"

namespace {

std::wstring windowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring className(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// The answers waiting, what the user does while the next box is up, and the
// boxes seen; the timer procedure has no other way to reach them.
std::deque<mhe::Answer> answers;
std::function<void()> whileUp;
std::vector<ShownBox> seenBoxes;
// Each box's words as the box holds them, before the line breaks are read
// as the contract's "\n".
std::vector<std::string> seenWords;

BOOL CALLBACK findBox(HWND window, LPARAM found) {
  if (className(window) != L"#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The box's text and icon, from its static controls.
BOOL CALLBACK readStatic(HWND control, LPARAM seen) {
  auto& box = *reinterpret_cast<ShownBox*>(seen);
  if (className(control) != L"Static") return TRUE;
  if ((GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
    const auto icon = reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
    box.icon = icon == LoadIconW(nullptr, IDI_HAND)          ? mhe::Icon::Error
               : icon == LoadIconW(nullptr, IDI_EXCLAMATION) ? mhe::Icon::Warning
                                                             : mhe::Icon::Information;
  } else if (const std::wstring text = windowText(control); !text.empty()) {
    const std::string all = mhe::toUtf8(text);
    seenWords.push_back(all);
    const std::size_t gap = all.find("\n\n");
    box.text = all.substr(0, gap);
    std::ranges::replace(box.text, '\r', '\n');
    box.detail = gap == std::string::npos ? "" : all.substr(gap + 2);
  }
  return TRUE;
}

// A box that is up first lets the user act, then, at the next tick, takes
// its answer.
void CALLBACK answerBox(HWND, UINT, UINT_PTR, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findBox, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr) return;
  if (whileUp) {
    std::exchange(whileUp, {})();
    return;
  }
  ShownBox seen{mhe::toUtf8(windowText(box)), "", "", mhe::Icon::Information, mhe::Answer::Ok};
  EnumChildWindows(box, readStatic, reinterpret_cast<LPARAM>(&seen));
  // The default button is drawn as one.
  for (const auto& [id, answer] :
       {std::pair{IDOK, mhe::Answer::Ok}, std::pair{IDYES, mhe::Answer::Yes}, std::pair{IDNO, mhe::Answer::No}}) {
    HWND button = GetDlgItem(box, id);
    if (button != nullptr && (GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      seen.defaultAnswer = answer;
  }
  if (answers.empty()) {
    seen.caption = "unexpected";
    answers.push_back(seen.defaultAnswer);
  }
  seenBoxes.push_back(seen);
  const int button = answers.front() == mhe::Answer::Yes ? IDYES : answers.front() == mhe::Answer::No ? IDNO : IDOK;
  answers.pop_front();
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
}

HINSTANCE instance() {
  static const HINSTANCE registered = [] {
    const INITCOMMONCONTROLSEX commonControls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&commonControls);
    const HINSTANCE self = GetModuleHandleW(nullptr);
    if (!mhe::MainWindow::registerClasses(self)) std::abort();
    return self;
  }();
  return registered;
}

class Win32Probe {
 public:
  Win32Probe() {
    answers.clear();
    whileUp = {};
    seenBoxes.clear();
    seenWords.clear();
    window_.show(SW_SHOWNOACTIVATE);
  }
  // The window ends the program when it is destroyed; the next test's
  // message boxes must not meet that quit message.
  ~Win32Probe() {
    KillTimer(nullptr, timer_);
    DestroyWindow(window_.handle());
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }

  mhe::Editor& editor() { return window_.editor(); }
  mhe::EditorView& view() { return window_; }

  std::string fileNameShown() { return mhe::toUtf8(windowText(control(mhe::kFileNameBox))); }
  bool checkedShown(std::size_t tick) {
    return SendMessageW(control(mhe::tickBox(tick)), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  int selectionShown(mhe::List list) {
    return static_cast<int>(SendMessageW(control(mhe::listBox(list)), CB_GETCURSEL, 0, 0));
  }
  const mhe::EmbeddedPicture* previewShown(mhe::List list) { return mhe::shownPicture(control(mhe::previewOf(list))); }
  // At 96 dots per inch, as under Wine, pixels are the layout's.
  std::optional<Size> previewSize(mhe::List list) {
    RECT area{};
    GetClientRect(control(mhe::previewOf(list)), &area);
    return Size{area.right - area.left, area.bottom - area.top};
  }

  // A click sends BN_CLICKED; a pick sends CBN_SELCHANGE, as the list does.
  void clickTick(std::size_t tick) { SendMessageW(control(mhe::tickBox(tick)), BM_CLICK, 0, 0); }
  void pick(mhe::List list, int entry) {
    HWND box = control(mhe::listBox(list));
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(window_.handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(box));
  }

  // A drop makes the dropped file's folder current, as the open dialog does.
  static constexpr bool kDropEntersFolder = true;
  // WM_DROPFILES as the shell sends it: a DROPFILES header, then the wide
  // paths, each ended by a NUL, and one more NUL; the window frees it. A
  // drop from a file manager holds only file-system paths. It is sent even
  // while the window takes no dropped files (Win32Drops checks when it
  // does), as a drop that reached it behind a message box.
  void drop(const std::vector<std::string>& paths) {
    std::wstring list;
    for (const std::string& path : paths)
      if (!path.empty()) list += mhe::toWide(path) + L'\0';
    list += L'\0';
    const std::size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    SendMessageW(window_.handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
  }

  void answerNextBox(mhe::Answer answer) { answers.push_back(answer); }
  void whileNextBoxIsUp(std::function<void()> act) { whileUp = std::move(act); }
  // What the shortcut's accelerator runs (Win32Shortcuts presses the keys).
  void press(mhe::Command command) { window_.run(command); }
  bool windowShown() { return window_.created() && IsWindowVisible(window_.handle()) != 0; }
  std::vector<ShownBox> boxes() { return seenBoxes; }

  mhe::MainWindow& window() { return window_; }
  HWND control(mhe::ControlId id) { return window_.controlHandle(id); }

 private:
  mhe::MainWindow window_{instance(), {}};
  UINT_PTR timer_ = SetTimer(nullptr, 0, 50, answerBox);
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, ViewContract, Win32Probe);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, DropContract, Win32Probe);

bool takesDroppedFiles(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0; }

// The window takes dropped files, but not while a message box is up: the
// shell then refuses the drop, and the pointer says so.
TEST(Win32Drops, RefusedWhileABoxIsUp) {
  TempFolder folder;
  Win32Probe probe;
  HWND window = probe.window().handle();
  EXPECT_TRUE(takesDroppedFiles(window));
  bool tookWhileUp = true;
  probe.whileNextBoxIsUp([&] { tookWhileUp = takesDroppedFiles(window); });
  probe.answerNextBox(mhe::Answer::Ok);
  probe.editor().openPickedFile(utf8(folder / "missing.hdr"));
  EXPECT_EQ(probe.boxes().size(), 1u);
  EXPECT_FALSE(tookWhileUp);
  EXPECT_TRUE(takesDroppedFiles(window));
}

// Ctrl held down while the message loop meets the letter's key in a control,
// as a key press brings it: the window takes it before it is dispatched.
void pressCtrl(Win32Probe& probe, mhe::Command command, HWND focused) {
  const auto shortcut = std::ranges::find(mhe::kShortcuts, command, &mhe::Shortcut::command);
  BYTE keys[256] = {};
  keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
  SetKeyboardState(keys);
  MSG message{focused, WM_KEYDOWN, static_cast<WPARAM>(shortcut->letter), 1, 0, {}};
  EXPECT_TRUE(probe.window().takesBeforeDispatch(message));
  keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
  SetKeyboardState(keys);
}

// Each shortcut does what its button does, from any control; Quit closes
// the window. (Open, whose dialog is the system's, is driven end to end.)
TEST(Win32Shortcuts, WorkFromAnyControl) {
  using namespace view_contract;
  for (const mhe::ControlId focused :
       {mhe::kFileNameBox, mhe::kSaveButton, mhe::tickBox(kHut), mhe::listBox(mhe::List::MapTexture)}) {
    SCOPED_TRACE(std::string(mhe::control(focused).name));
    TempFolder folder;
    writeBytes(folder / "keys.hdr", withFields(randomBytes(616, 3), kFields));
    Win32Probe probe;
    HWND control = probe.control(focused);
    probe.editor().openPickedFile(utf8(folder / "keys.hdr"));

    probe.clickTick(kBlast);
    probe.answerNextBox(mhe::Answer::Ok);
    pressCtrl(probe, mhe::Command::Save, control);
    ASSERT_EQ(probe.boxes().size(), 1u);
    EXPECT_EQ(probe.boxes()[0].text, "Saved!");
    EXPECT_EQ(fieldsOf(readBytes(folder / "keys.hdr").value_or("")).spells, 0u);

    probe.clickTick(kHut);
    pressCtrl(probe, mhe::Command::Reset, control);
    EXPECT_TRUE(probe.checkedShown(kHut));

    pressCtrl(probe, mhe::Command::Close, control);
    EXPECT_EQ(probe.fileNameShown(), "");
    EXPECT_FALSE(probe.checkedShown(kHut));

    pressCtrl(probe, mhe::Command::Quit, control);
    MSG message;
    while (probe.window().created() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    EXPECT_FALSE(probe.window().created());
  }
}

// Closed, each list is as high as the layout says; at 96 dots per inch, as
// under Wine, pixels are the layout's.
TEST(Win32Layout, ClosedListsHaveTheLayoutsHeight) {
  Win32Probe probe;
  for (const mhe::List list : {mhe::List::MapTexture, mhe::List::ObjectBank}) {
    const mhe::ControlId id = mhe::listBox(list);
    RECT closed{};
    GetWindowRect(probe.control(id), &closed);
    EXPECT_EQ(closed.bottom - closed.top, mhe::control(id).inWindow.height) << mhe::control(id).name;
  }
}

// The size question breaks its line with a carriage return alone.
TEST(Win32MessageBox, SizeQuestionBreaksItsLineWithACarriageReturn) {
  TempFolder folder;
  writeBytes(folder / "s615.hdr", std::string(615, '\0'));
  Win32Probe probe;
  probe.answerNextBox(mhe::Answer::No);
  probe.editor().openPickedFile(utf8(folder / "s615.hdr"));
  EXPECT_EQ(seenWords, std::vector<std::string>{"Warning: File Size Mismatch!\rDo you want continue?"});
}

// Names typed into the open dialog, one an Open, each confirmed with OK
// from a timer that runs inside the dialog's modal loop.
std::deque<std::wstring> namesToType;

BOOL CALLBACK findFileNameBox(HWND control, LPARAM found) {
  if (className(control) != L"Edit" || !IsWindowVisible(control)) return TRUE;
  *reinterpret_cast<HWND*>(found) = control;
  return FALSE;
}

void CALLBACK typeName(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findBox, reinterpret_cast<LPARAM>(&dialog));
  HWND nameBox = nullptr;
  if (dialog != nullptr) EnumChildWindows(dialog, findFileNameBox, reinterpret_cast<LPARAM>(&nameBox));
  if (nameBox == nullptr || namesToType.empty()) return;
  SetWindowTextW(nameBox, namesToType.front().c_str());
  namesToType.pop_front();
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

// After a pick, the next Open starts in the picked file's folder and finds a
// bare name there, however long the folder's path: near the system's limit
// of MAX_PATH characters, and beyond it, where the system's current
// directory cannot follow.
TEST(Win32OpenDialog, StartsInTheLastFolderWhateverItsLength) {
  const std::string before = mhe::currentDirectory();
  for (const std::size_t length : {std::size_t{MAX_PATH - 12}, std::size_t{MAX_PATH + 40}}) {
    SCOPED_TRACE(length);
    TempFolder temp;
    std::filesystem::path folder = temp.path();
    while (utf8(folder).size() + 40 < length) folder /= std::string(39, 'd');
    folder /= std::string(length - utf8(folder).size() - 1, 'e');
    std::filesystem::create_directories(folder);
    ASSERT_EQ(utf8(folder).size(), length);
    writeBytes(folder / "a.hdr", std::string(616, '\0'));
    writeBytes(folder / "b.hdr", std::string(616, '\0'));

    const UINT_PTR timer = SetTimer(nullptr, 0, 100, typeName);
    namesToType = {mhe::toWide(utf8(folder / "a.hdr")), L"b"};
    EXPECT_EQ(mhe::pickHeaderFile(nullptr), utf8(folder / "a.hdr"));
    EXPECT_EQ(mhe::currentDirectory(), utf8(folder));
    EXPECT_EQ(mhe::pickHeaderFile(nullptr), utf8(folder / "b.hdr"));
    KillTimer(nullptr, timer);
    mhe::setCurrentDirectory(before);
  }
}

}  // namespace
