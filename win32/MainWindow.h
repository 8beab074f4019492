// The editor's one window over Win32: the controls that show what is being
// edited, the two previews and the message boxes, over the editor core.
#pragma once

#include <windows.h>
// needs <windows.h> first
#include <shellapi.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "editor/Editor.h"
#include "editor/EditorView.h"
#include "editor/Shortcuts.h"
#include "win32/ControlBuilder.h"
#include "win32/PictureCache.h"

namespace mhe {

class MainWindow final : public EditorView {
 public:
  // Registers the window classes.
  static bool registerClasses(HINSTANCE instance);

  // Makes the window, hidden, and every control, then runs onCreate, the
  // creation handler that start-up binds; then centres the window on the
  // screen. created() tells whether the window could be made.
  MainWindow(HINSTANCE instance, const std::function<void(MainWindow&)>& onCreate);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  bool created() const { return window_ != nullptr; }
  HWND handle() const { return window_; }
  HWND controlHandle(ControlId id) const { return controls_.handle(id); }
  void show(int showCommand);

  // What the message loop asks before it dispatches a message: true when
  // the window took it here as a shortcut, or as the dialog keys that move
  // the focus, or dropped it as Enter or Escape, which press no button.
  bool takesBeforeDispatch(MSG& message);

  // The file commands and list events, which the controls call.
  Editor& editor() { return editor_; }
  // What a button or a shortcut does.
  void run(Command command);
  // Open: the open dialog, then the editor opens the picked file.
  void openFile();

  // EditorView, over the controls.
  void showFileName(const std::string& name) override;
  bool isChecked(std::size_t tick) const override;
  void setChecked(std::size_t tick, bool checked) override;
  int selection(List list) const override;
  void setSelection(List list, int entry) override;
  void showPreview(List list, const EmbeddedPicture& picture, const std::string& description) override;
  void clearPreviews() override;
  Answer showMessage(const ShownMessage& message) override;

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool buildControls();
  void fillLists();
  std::optional<Colour> textColourOf(HWND handle) const;
  void runCommand(HWND control, UINT notification);
  void runShortcut(UINT id);
  void openDropped(HDROP drop);
  void useDpi(UINT dpi);
  void centreOnScreen();

  struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
  };

  HINSTANCE instance_;
  HWND window_ = nullptr;
  Controls controls_;
  std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter> font_;
  HACCEL shortcuts_ = nullptr;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
  PictureCache pictures_;
  Editor editor_{*this};

  // The control that had the keyboard focus when the window was last
  // active; it gets the focus back when the window is active again.
  HWND focusedControl_ = nullptr;
};

}  // namespace mhe
