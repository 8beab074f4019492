/*
 * Windows side of listing a folder and of putting a backup beside a file. listFolder reads entries
 * with a wildcard search and marks any reparse point as a link. aside::writeCopy makes a new,
 * uniquely named file in the folder, fills it piece by piece from the caller's reader, gives it
 * the original's kept attributes and times, and flushes it. placeCopy then moves that copy onto
 * the backup's name, and removeCopy deletes it; both take the path writeCopy returned.
 */
#include "platform/Folder.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/CopyAside.h"
#include "platform/WideText.h"

namespace mhe {
namespace {

FileError lastError() { return errorOfSystemCode(GetLastError()); }

// A trailing ':' counts as a separator, so "C:" joined with "a.hdr" gives "C:a.hdr", a path
// relative to that drive's current folder.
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

// Writes all of bytes to out; the reason when a call fails.
FileError writeAll(HANDLE out, std::span<const std::byte> bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    DWORD put = 0;
    // Each call writes at most 1 MiB so the count fits a DWORD; 3 MiB takes three calls.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    if (!WriteFile(out, bytes.data() + done, chunk, &put, nullptr)) return lastError();
    // Success with nothing written would otherwise loop forever.
    if (put == 0) return FileError::InputOutput;
    done += put;
  }
  return FileError::None;
}

// A short name that no file in the folder has yet: the process id and a count.
std::string freshName() {
  static std::atomic<unsigned> count{0};
  // The process id keeps processes apart and the atomic count keeps calls within one apart, e.g.
  // ".mhe-backup-4120-1", then "-2".
  return ".mhe-backup-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count);
}

// The attributes of a file that its copy keeps.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

}  // namespace

std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder, FileError& error) {
  // "Levels" becomes "Levels\*", and "C:\" becomes "C:\*".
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
    // A reparse point's folder bit is its own attribute, and regularFile stays empty here.
    entries.push_back({.name = toUtf8(name),
                       .isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                       .isLink = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
  } while (FindNextFileW(search, &found));
  // Read before FindClose can change it; any code but ERROR_NO_MORE_FILES means the listing
  // stopped early.
  const DWORD stopped = GetLastError();
  FindClose(search);
  if (stopped != ERROR_NO_MORE_FILES) {
    error = errorOfSystemCode(stopped);
    return std::nullopt;
  }
  return entries;
}

std::string pathInFolder(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  return endsInSeparator(folder) ? folder + std::string(name) : folder + '\\' + std::string(name);
}

namespace aside {

PathParts splitPath(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/:");
  if (separator == std::string::npos) return {".", path};
  // The separator stays with the folder: "C:\a.hdr" splits into "C:\" and "a.hdr", which
  // pathInFolder joins back without doubling it.
  return {path.substr(0, separator + 1), path.substr(separator + 1)};
}

std::string writeCopy(const std::string& path, const std::string& folder, std::uint64_t size, const ReadPiece& read,
                      FileError& error) {
  // The times and attributes by name: the file itself is held without
  // sharing.
  WIN32_FILE_ATTRIBUTE_DATA original{};
  if (!GetFileAttributesExW(toWide(path).c_str(), GetFileExInfoStandard, &original)) {
    error = lastError();
    return {};
  }
  // A new file of our own (CREATE_NEW never opens an existing one).
  const std::string copy = pathInFolder(folder, freshName());
  const std::wstring wideCopy = toWide(copy);
  // CreateFileW takes FILE_ATTRIBUTE_NORMAL only on its own, so it is used when none of the kept
  // bits is set.
  const DWORD attributes = original.dwFileAttributes & kKeptAttributes;
  {
    // The inner scope closes the handle before the copy is returned or deleted.
    const OwnedHandle out{CreateFileW(wideCopy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (out.handle == INVALID_HANDLE_VALUE) {
      error = lastError();
      return {};
    }
    error = forEachPiece(size, read, [&out](std::span<const std::byte> piece) { return writeAll(out.handle, piece); });
    if (error == FileError::None &&
        (!SetFileTime(out.handle, &original.ftCreationTime, &original.ftLastAccessTime, &original.ftLastWriteTime) ||
         !FlushFileBuffers(out.handle)))
      error = lastError();
  }
  if (error == FileError::None) return copy;
  DeleteFileW(wideCopy.c_str());
  return {};
}

FileError placeCopy(const std::string& copy, const std::string& to, bool replace) {
  // Write-through returns only once the move is on disk; without the replace flag an existing
  // backup makes the move fail.
  const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
  if (MoveFileExW(toWide(copy).c_str(), toWide(to).c_str(), flags)) return FileError::None;
  return lastError();
}

void removeCopy(const std::string& copy) { DeleteFileW(toWide(copy).c_str()); }

}  // namespace aside

}  // namespace mhe
