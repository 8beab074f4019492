#include "platform/Process.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/WideText.h"

namespace mhe {

namespace {

// The folder last made current when the system could not make it so: its
// current directory is shorter than MAX_PATH, a folder may be longer. Empty
// while the system's current directory is the program's.
std::string& folderBeyondSystem() {
  static std::string folder;
  return folder;
}

}  // namespace

bool setCurrentDirectory(const std::string& folder) {
  if (folder.empty() || folder.find('\0') != std::string::npos) return false;
  if (SetCurrentDirectoryW(toWide(folder).c_str()) != 0) {
    folderBeyondSystem().clear();
    return true;
  }
  if (!isFolder(folder)) return false;
  // As the system gives its current directory: without a closing separator.
  folderBeyondSystem() = folder.substr(0, folder.find_last_not_of("\\/") + 1);
  return true;
}

bool canEnterFolder(const std::string& folder) { return isFolder(folder); }

bool isFolder(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  const DWORD attributes = GetFileAttributesW(toWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The system's full path of a device is in its device namespace, \\.\NAME,
// where \\.\C:\... and \\.\UNC\... still name files.
bool isDevice(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  const std::wstring wide = toWide(path);
  std::wstring full(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0 || length >= full.size()) return false;
  full.resize(length);
  constexpr std::wstring_view kDeviceNamespace = L"\\\\.\\";
  if (!full.starts_with(kDeviceNamespace)) return false;
  const std::wstring_view name = std::wstring_view(full).substr(kDeviceNamespace.size());
  const bool driveFile = name.size() > 3 && name[1] == L':' && (name[2] == L'\\' || name[2] == L'/');
  return !driveFile && !name.starts_with(L"UNC\\");
}

std::string currentDirectory() {
  if (!folderBeyondSystem().empty()) return folderBeyondSystem();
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
