#include "win32/OpenDialog.h"

#include <commctrl.h>
#include <shobjidl.h>

#include <string_view>
#include <utility>

#include "editor/OpenDialogSettings.h"
#include "platform/Com.h"
#include "platform/Process.h"
#include "platform/WideText.h"

namespace mhe {
namespace {

// Holds one reference to a COM object and lets it go at the end.
template <typename Interface>
class Held {
 public:
  Held() = default;
  ~Held() {
    if (object_ != nullptr) object_->Release();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

  Interface* operator->() const { return object_; }
  Interface* get() const { return object_; }
  // Where a call that makes the object puts it; as void** for the calls
  // that take the interface's id.
  Interface** out() { return &object_; }
  void** outAny() { return reinterpret_cast<void**>(&object_); }

 private:
  Interface* object_ = nullptr;
};

// A text the system allocated with CoTaskMemAlloc, freed at the end.
class TaskText {
 public:
  TaskText() = default;
  ~TaskText() { CoTaskMemFree(text_); }
  TaskText(const TaskText&) = delete;
  TaskText& operator=(const TaskText&) = delete;

  PWSTR* out() { return &text_; }
  std::wstring_view view() const { return text_ != nullptr ? std::wstring_view(text_) : std::wstring_view(); }

 private:
  PWSTR text_ = nullptr;
};

// The dialog shows the folder it is given, whatever folder it showed last;
// false when it cannot (Wine's cannot show a folder whose path is MAX_PATH
// long or longer).
bool startIn(IFileOpenDialog& dialog, const std::string& folder) {
  Held<IShellItem> item;
  return !folder.empty() &&
         SUCCEEDED(SHCreateItemFromParsingName(toWide(folder).c_str(), nullptr, IID_IShellItem, item.outAny())) &&
         SUCCEEDED(dialog.SetFolder(item.get()));
}

// One file type, the default extension; a typed name that names no file, or
// no folder, is returned all the same. Nothing asks the dialog to keep the
// current directory.
bool setUp(IFileOpenDialog& dialog) {
  const std::wstring typeName = toWide(kOpenDialog.fileTypeName);
  const std::wstring pattern = toWide(kOpenDialog.fileTypePattern);
  const COMDLG_FILTERSPEC fileType{typeName.c_str(), pattern.c_str()};
  FILEOPENDIALOGOPTIONS options = 0;
  return SUCCEEDED(dialog.GetOptions(&options)) &&
         SUCCEEDED(dialog.SetOptions((options & ~(FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST)) | FOS_FORCEFILESYSTEM)) &&
         SUCCEEDED(dialog.SetFileTypes(1, &fileType)) && SUCCEEDED(dialog.SetFileTypeIndex(1)) &&
         SUCCEEDED(dialog.SetDefaultExtension(toWide(kOpenDialog.defaultExtension).c_str()));
}

std::wstring fileSystemPath(IShellItem& item) {
  TaskText path;
  if (FAILED(item.GetDisplayName(SIGDN_FILESYSPATH, path.out()))) return {};
  return std::wstring(path.view());
}

// The path a name typed in the dialog stands for, seen from folder: a full
// path as it is, one that starts with a separator on folder's drive, any
// other in folder.
std::wstring typedPath(std::wstring_view folder, std::wstring_view typed) {
  const auto isSeparator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  std::wstring path;
  if (typed.size() >= 2 && typed[1] == L':') {
    path = typed;
  } else if (!typed.empty() && isSeparator(typed[0])) {
    path = typed.size() >= 2 && isSeparator(typed[1]) ? std::wstring() : std::wstring(folder.substr(0, 2));
    path += typed;
  } else {
    path = folder;
    if (!path.empty() && !isSeparator(path.back())) path += L'\\';
    path += typed;
  }
  return path;
}

// A name without an extension is taken with the default one. The dialogs
// differ here (Wine's adds it only where the file must exist), so it is
// done here for all.
std::wstring withDefaultExtension(std::wstring path) {
  const std::size_t lastName = path.find_last_of(L"\\/") + 1;
  if (path.find(L'.', lastName) == std::wstring::npos) path += L"." + toWide(kOpenDialog.defaultExtension);
  return path;
}

// Wine's dialogs copy the folder and the typed name into a buffer of
// MAX_PATH characters, and a longer path ends the program. So OK, or Enter,
// with a name that makes a path that long is taken here, before the dialog
// sees it: the dialog closes and that path is the pick. Shorter names go to
// the dialog as usual. When the dialog could not show the folder it was
// meant to start in, a name typed while it still shows the folder it started
// in is taken in the folder meant.
class LongNameCatcher final : public IFileDialogEvents {
 public:
  LongNameCatcher(IFileOpenDialog& dialog, std::wstring unshownFolder)
      : dialog_(dialog), unshownFolder_(std::move(unshownFolder)) {}
  ~LongNameCatcher() {
    if (window_ != nullptr) RemoveWindowSubclass(window_, catchOk, 0);
  }
  LongNameCatcher(const LongNameCatcher&) = delete;
  LongNameCatcher& operator=(const LongNameCatcher&) = delete;

  const std::optional<std::wstring>& caught() const { return caught_; }

  // IUnknown: the catcher lives on the stack of the Open that shows the
  // dialog, longer than the dialog holds it.
  IFACEMETHODIMP QueryInterface(REFIID id, void** object) override {
    if (id == IID_IUnknown || id == IID_IFileDialogEvents) {
      *object = static_cast<IFileDialogEvents*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  IFACEMETHODIMP_(ULONG) AddRef() override { return 2; }
  IFACEMETHODIMP_(ULONG) Release() override { return 1; }

  // The dialog tells its first folder once its window stands.
  IFACEMETHODIMP OnFolderChange(IFileDialog*) override {
    if (window_ != nullptr) return S_OK;
    startFolder_ = shownFolder();
    Held<IOleWindow> window;
    if (SUCCEEDED(dialog_.QueryInterface(IID_IOleWindow, window.outAny())) && SUCCEEDED(window->GetWindow(&window_)) &&
        !SetWindowSubclass(window_, catchOk, 0, reinterpret_cast<DWORD_PTR>(this)))
      window_ = nullptr;
    return S_OK;
  }
  IFACEMETHODIMP OnFileOk(IFileDialog*) override { return S_OK; }
  IFACEMETHODIMP OnFolderChanging(IFileDialog*, IShellItem*) override { return S_OK; }
  IFACEMETHODIMP OnSelectionChange(IFileDialog*) override { return S_OK; }
  IFACEMETHODIMP OnShareViolation(IFileDialog*, IShellItem*, FDE_SHAREVIOLATION_RESPONSE*) override { return S_OK; }
  IFACEMETHODIMP OnTypeChange(IFileDialog*) override { return S_OK; }
  IFACEMETHODIMP OnOverwrite(IFileDialog*, IShellItem*, FDE_OVERWRITE_RESPONSE*) override { return S_OK; }

 private:
  static LRESULT CALLBACK catchOk(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK && reinterpret_cast<LongNameCatcher*>(self)->tookLongName())
      return 0;
    return DefSubclassProc(window, message, wParam, lParam);
  }

  std::wstring shownFolder() const {
    Held<IShellItem> folder;
    if (FAILED(dialog_.GetFolder(folder.out()))) return {};
    return fileSystemPath(*folder.get());
  }

  bool tookLongName() {
    TaskText typed;
    if (FAILED(dialog_.GetFileName(typed.out())) || typed.view().empty()) return false;
    std::wstring folder = shownFolder();
    if (!unshownFolder_.empty() && folder == startFolder_) folder = unshownFolder_;
    std::wstring path = withDefaultExtension(typedPath(folder, typed.view()));
    if (path.size() < MAX_PATH) return false;
    caught_ = std::move(path);
    dialog_.Close(HRESULT_FROM_WIN32(ERROR_CANCELLED));
    return true;
  }

  IFileOpenDialog& dialog_;
  const std::wstring unshownFolder_;  // empty when the dialog shows the folder meant
  std::wstring startFolder_;          // the folder the dialog showed first
  HWND window_ = nullptr;
  std::optional<std::wstring> caught_;
};

}  // namespace

std::optional<std::string> pickHeaderFile(HWND owner) {
  useCom();
  Held<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                              dialog.outAny())) ||
      !setUp(*dialog.get()))
    return std::nullopt;
  // The last folder, kept by the program whatever its length.
  const std::string lastFolder = currentDirectory();
  LongNameCatcher catcher(*dialog.get(), startIn(*dialog.get(), lastFolder) ? std::wstring() : toWide(lastFolder));
  DWORD cookie = 0;
  const bool advised = SUCCEEDED(dialog->Advise(&catcher, &cookie));
  const HRESULT shown = dialog->Show(owner);
  if (advised) dialog->Unadvise(cookie);

  std::wstring path;
  if (catcher.caught()) {
    path = *catcher.caught();
  } else {
    // Cancelling, or a dialog that fails, gives no result.
    Held<IShellItem> picked;
    if (FAILED(shown) || FAILED(dialog->GetResult(picked.out()))) return std::nullopt;
    path = fileSystemPath(*picked.get());
  }
  if (path.empty()) return std::nullopt;
  const std::string pickedPath = toUtf8(withDefaultExtension(std::move(path)));
  // The dialog leaves the current directory where it was; after a pick it
  // is the picked file's folder. A failure leaves it where it was.
  setCurrentDirectory(folderOf(pickedPath));
  return pickedPath;
}

}  // namespace mhe
