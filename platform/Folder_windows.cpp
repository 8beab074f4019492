#include "platform/Folder.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

#include "platform/WideText.h"

namespace mhe {
namespace {

std::error_code lastError() { return {static_cast<int>(GetLastError()), std::system_category()}; }

bool endsInSeparator(std::string_view path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/' || path.back() == ':');
}

// Closes a handle when it goes.
struct OwnedHandle {
  HANDLE handle;
  ~OwnedHandle() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

// Writes all of bytes to out; false with the last error set when a call
// fails.
bool writeAll(HANDLE out, std::span<const std::byte> bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    DWORD put = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    if (!WriteFile(out, bytes.data() + done, chunk, &put, nullptr) || put == 0) return false;
    done += put;
  }
  return true;
}

// A name beside path that no file has yet: path, the process id and a count.
std::wstring freshNameBeside(const std::wstring& path) {
  static std::atomic<unsigned> count{0};
  return path + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++count);
}

}  // namespace

std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder, std::error_code& error) {
  const std::wstring pattern = toWide(endsInSeparator(folder) ? folder + "*" : folder + "\\*");
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                         FIND_FIRST_EX_LARGE_FETCH);
  std::vector<FolderEntry> entries;
  if (search == INVALID_HANDLE_VALUE) {
    // The root of an empty drive has no entry at all, not even ".".
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return entries;
    error = lastError();
    return std::nullopt;
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    entries.push_back({.name = toUtf8(name),
                       .isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                       .isLink = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
  } while (FindNextFileW(search, &found));
  const DWORD stopped = GetLastError();
  FindClose(search);
  if (stopped != ERROR_NO_MORE_FILES) {
    error = {static_cast<int>(stopped), std::system_category()};
    return std::nullopt;
  }
  return entries;
}

std::string pathInFolder(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  return endsInSeparator(folder) ? folder + std::string(name) : folder + '\\' + std::string(name);
}

std::error_code copyFileAside(const std::string&, std::span<const std::byte> bytes, const std::string& to) {
  // A new file of our own beside the backup (CREATE_NEW never opens an
  // existing one), moved onto it once its bytes are on disk.
  const std::wstring wideTo = toWide(to);
  const std::wstring fresh = freshNameBeside(wideTo);
  std::error_code error;
  {
    const OwnedHandle out{
        CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (out.handle == INVALID_HANDLE_VALUE) return lastError();
    if (!writeAll(out.handle, bytes) || !FlushFileBuffers(out.handle)) error = lastError();
  }
  if (!error && !MoveFileExW(fresh.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    error = lastError();
  if (error) DeleteFileW(fresh.c_str());
  return error;
}

}  // namespace mhe
