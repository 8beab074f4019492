// The editor's one window over Win32: the controls that show what is being
// edited, the two previews and the message boxes, over the editor core.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "editor/Editor.h"
#include "editor/EditorView.h"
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
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  bool created() const { return window_ != nullptr; }
  HWND handle() const { return window_; }
  HWND controlHandle(ControlId id) const { return controls_.handle(id); }
  void show(int showCommand);

  // The file commands and list events, which the controls call.
  Editor& editor() { return editor_; }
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
  void useDpi(UINT dpi);
  void centreOnScreen();

  struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
  };

  HINSTANCE instance_;
  HWND window_ = nullptr;
  Controls controls_;
  std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter> font_;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
  PictureCache pictures_;
  Editor editor_{*this};

  // The control that had the keyboard focus when the window was last
  // active; it gets the focus back when the window is active again.
  HWND focusedControl_ = nullptr;
};

}  // namespace mhe
