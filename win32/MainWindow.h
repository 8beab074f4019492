// The editor's one window over Win32: the controls that hold what is being
// edited, the four file commands and the two previews.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "editor/EditorState.h"
#include "levelheader/LevelHeader.h"
#include "win32/ControlBuilder.h"
#include "win32/PictureHolder.h"

namespace mhe {

class MainWindow final : public EditorState {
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
  void show(int showCommand);

  // EditorState, over the controls.
  std::string currentFile() const override;
  void setCurrentFile(const std::string& path) override;
  LoadedFile loadedFile() const override;
  void setLoadedFile(const LoadedFile& file) override;
  std::string shownFileName() const override;
  void setShownFileName(const std::string& name) override;
  bool ticked(std::size_t tick) const override;
  void setTicked(std::size_t tick, bool on) override;
  int mapTextureSelection() const override;
  void setMapTextureSelection(int entry) override;
  int objectBankSelection() const override;
  void setObjectBankSelection(int entry) override;
  void fireMapTextureChange() override;
  void fireObjectBankChange() override;
  void clearPreviews() override;
  int showMessage(const std::string& text, const std::string& detail, unsigned style) override;

  // The handlers bound to the controls.
  void openFile();
  void saveFile();
  void reloadFile();
  void closeFile();
  void showMapTexturePreview();
  void showObjectBankPreview();

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool buildControls();
  void fillLists();
  std::optional<Colour> textColourOf(HWND handle) const;
  void runCommand(HWND control, UINT notification);
  void useDpi(UINT dpi);
  void centreOnScreen();
  const PictureHolder* pictureHolder(std::string_view name) const;

  struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
  };

  HINSTANCE instance_;
  HWND window_ = nullptr;
  Controls controls_;
  std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter> font_;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
  std::vector<PictureHolder> pictureHolders_;

  HWND fileNameBox_ = nullptr;
  HWND objectBankList_ = nullptr;
  HWND mapTextureList_ = nullptr;
  HWND objectBankPreview_ = nullptr;          // o__
  HWND mapTexturePreview_ = nullptr;          // t__
  std::array<HWND, kTickCount> tickBoxes_{};  // in kTicks order

  // The control that had the keyboard focus when the window was last
  // active; it gets the focus back when the window is active again.
  HWND focusedControl_ = nullptr;

  // Full path of the open header file, UTF-8; empty while no file is open.
  std::string currentFile_;
  LoadedFile loadedFile_;
};

}  // namespace mhe
