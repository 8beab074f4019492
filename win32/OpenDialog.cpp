#include "win32/OpenDialog.h"

#include <commdlg.h>

#include <string_view>
#include <vector>

#include "platform/Process.h"
#include "platform/WideText.h"
#include "platform/Com.h"

namespace mhe {
namespace {

// Room for the longest path Windows takes, so a long path is never cut.
constexpr DWORD kPathRoom = 32768;

// One file type; the list ends with an empty entry.
constexpr wchar_t kFilter[] = L"Morvane Header (*.hdr)\0*.hdr\0";

using GetOpenFileNameFunction = BOOL(WINAPI*)(OPENFILENAMEW*);

// The dialog's library comes at the first Open, from the system folder
// only, so that start-up does not load it and what it pulls in; nothing when
// it cannot be loaded.
GetOpenFileNameFunction systemOpenDialog() {
  static const GetOpenFileNameFunction function = []() -> GetOpenFileNameFunction {
    HMODULE library = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library == nullptr) return nullptr;
    // void (*)() stands between two function types of different signatures.
    return reinterpret_cast<GetOpenFileNameFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "GetOpenFileNameW")));
  }();
  return function;
}

}  // namespace

std::optional<std::string> pickHeaderFile(HWND owner) {
  const GetOpenFileNameFunction getOpenFileName = systemOpenDialog();
  if (getOpenFileName == nullptr) return std::nullopt;
  useCom();
  const std::wstring startFolder = toWide(currentDirectory());
  std::vector<wchar_t> picked(kPathRoom, L'\0');

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = picked.data();
  dialog.nMaxFile = kPathRoom;
  dialog.lpstrInitialDir = startFolder.empty() ? nullptr : startFolder.c_str();
  dialog.lpstrDefExt = L"hdr";
  // The read-only box is hidden and the dialog can be resized. Neither the
  // file nor its folder has to exist, and the dialog may move the current
  // directory.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  if (!getOpenFileName(&dialog)) return std::nullopt;

  const std::wstring_view path(picked.data());
  if (dialog.nFileOffset >= path.size()) return std::nullopt;
  // Not every dialog moves the current directory to the picked file's
  // folder; Wine's does not. A failure leaves it where it was.
  setCurrentDirectory(toUtf8(path.substr(0, dialog.nFileOffset)));
  return toUtf8(path);
}

}  // namespace mhe
