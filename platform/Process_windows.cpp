#include "platform/Process.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/WideText.h"

namespace mhe {

bool setCurrentDirectory(const std::string& folder) {
  if (folder.empty() || folder.find('\0') != std::string::npos) return false;
  return SetCurrentDirectoryW(toWide(folder).c_str()) != 0;
}

bool canEnterFolder(const std::string& folder) { return isFolder(folder); }

bool isFolder(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  const DWORD attributes = GetFileAttributesW(toWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string currentDirectory() {
  // Asked for the length first; the folder may change in between, so ask
  // again while the buffer is too small.
  std::wstring folder;
  DWORD needed = GetCurrentDirectoryW(0, nullptr);
  while (needed > folder.size()) {
    folder.resize(needed);
    needed = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    if (needed == 0) return {};
    if (needed < folder.size()) {  // the length without the NUL: done
      folder.resize(needed);
      return toUtf8(folder);
    }
  }
  return {};
}

std::string executableFolder() {
  // The path may be longer than MAX_PATH; the buffer grows until it fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    if (path.size() >= 32768) return {};  // longer than any Windows path
    path.resize(path.size() * 2);
  }
  const std::size_t lastSeparator = path.find_last_of(L"\\/");
  if (lastSeparator == std::wstring::npos) return {};
  return toUtf8(std::wstring_view(path).substr(0, lastSeparator + 1));
}

// argv holds the arguments in the ANSI code page, which cannot hold every
// file name; the wide command line can.
std::string fileNameOf(const std::string& path) {
  const std::size_t lastSeparator = path.find_last_of("\\/");
  return lastSeparator == std::string::npos ? path : path.substr(lastSeparator + 1);
}

std::vector<std::string> commandLineArguments(int /*argc*/, char* /*argv*/[]) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide != nullptr && i < count; ++i) arguments.push_back(toUtf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace mhe
