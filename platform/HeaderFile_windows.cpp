#include "platform/HeaderFile.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/WideText.h"
#include "platform/WindowsFileCalls.h"

namespace mhe {

WindowsFileCalls windowsFileCalls;

namespace {

// A folder cannot be opened as a file, nor a read-only file for saving: the
// system says "access denied" to both.
FileError openError(const std::wstring& path, bool save, DWORD code) {
  if (code == ERROR_ACCESS_DENIED) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return FileError::IsFolder;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && save && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      return FileError::ReadOnlyFile;
    }
  }
  return errorOfSystemCode(code);
}

// An OVERLAPPED that places a transfer at an absolute offset; on a handle
// opened without FILE_FLAG_OVERLAPPED the transfer is still synchronous.
OVERLAPPED at(std::uint64_t offset) {
  OVERLAPPED place{};
  place.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  place.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return place;
}

// One transfer's length: what is left, at most what a DWORD holds.
DWORD chunk(std::size_t left) { return static_cast<DWORD>(std::min<std::size_t>(left, MAXDWORD)); }

}  // namespace

std::optional<HeaderFile> HeaderFile::open(const std::string& path, Access access, FileError& error) {
  if (path.empty() || path.find('\0') != std::string::npos) {
    error = FileError::NotFound;
    return std::nullopt;
  }
  // Loading lets others read meanwhile; saving lets nobody else in.
  const DWORD rights = access == Access::Save ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  const DWORD sharing = access == Access::Save ? 0 : FILE_SHARE_READ;
  const std::wstring widePath = toWide(path);
  // OPEN_EXISTING: a missing file is never created, a file never truncated.
  const HANDLE handle =
      CreateFileW(widePath.c_str(), rights, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = openError(widePath, access == Access::Save, GetLastError());
    return std::nullopt;
  }
  HeaderFile file(handle, 0, {});

  // A pipe, a console or a device opens too; only a disk file is a header.
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    error = FileError::NotRegularFile;
    return std::nullopt;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) {
    error = errorOfSystemCode(GetLastError());
    return std::nullopt;
  }
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    error = FileError::IsFolder;
    return std::nullopt;
  }
  // Windows refuses to open a read-only file for writing; Wine, run by root,
  // does not.
  if (access == Access::Save && (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
    error = FileError::ReadOnlyFile;
    return std::nullopt;
  }

  file.size_ = static_cast<std::uint64_t>(information.nFileSizeHigh) << 32 | information.nFileSizeLow;
  file.identity_ = {information.dwVolumeSerialNumber,
                    static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow};
  error = FileError::None;
  return file;
}

// Opening a file looks at what it is already: a listing saves no call.
std::optional<HeaderFile> HeaderFile::openListedForSurvey(const std::string& path, const FileIdentity&,
                                                          FileError& error) {
  return openForSurvey(path, error);
}

// An open header file was opened without FILE_SHARE_DELETE: while it is open
// nobody can delete it or rename another file over it.
bool HeaderFile::isAt(const std::string&) const { return true; }

HeaderFile::~HeaderFile() {
  if (handle_ != kClosed) CloseHandle(handle_);
}

std::optional<std::size_t> HeaderFile::readAt(std::uint64_t offset, std::span<std::byte> buffer) {
  std::size_t done = 0;
  while (done < buffer.size()) {
    OVERLAPPED place = at(offset + done);
    DWORD got = 0;
    if (!windowsFileCalls.readFile(handle_, buffer.data() + done, chunk(buffer.size() - done), &got, &place)) {
      const DWORD code = GetLastError();
      if (code == ERROR_HANDLE_EOF) break;  // the end of the file
      lastError_ = errorOfSystemCode(code);
      return std::nullopt;
    }
    if (got == 0) break;  // the end of the file
    done += got;
  }
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(done), buffer.end(), std::byte{0});
  return done;
}

bool HeaderFile::writeAt(std::uint64_t offset, std::span<const std::byte> bytes) {
  OVERLAPPED place = at(offset);
  DWORD put = 0;
  if (!windowsFileCalls.writeFile(handle_, bytes.data(), chunk(bytes.size()), &put, &place)) {
    lastError_ = errorOfSystemCode(GetLastError());
    return false;
  }
  if (put != bytes.size()) {
    lastError_ = FileError::ShortWrite;
    return false;
  }
  return true;
}

bool HeaderFile::truncate(std::uint64_t length) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
  if (SetFileInformationByHandle(handle_, FileEndOfFileInfo, &end, sizeof end)) return true;
  lastError_ = errorOfSystemCode(GetLastError());
  return false;
}

bool HeaderFile::flush() {
  if (windowsFileCalls.flushFileBuffers(handle_)) return true;
  lastError_ = errorOfSystemCode(GetLastError());
  return false;
}

bool HeaderFile::close() {
  // The handle is gone after CloseHandle whatever it returns, so it is never
  // closed twice.
  if (windowsFileCalls.closeHandle(std::exchange(handle_, kClosed))) return true;
  lastError_ = errorOfSystemCode(GetLastError());
  return false;
}

}  // namespace mhe
