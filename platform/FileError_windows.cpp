/*
 * Turns Windows error codes into FileError kinds by a linear search of a fixed table, and fetches
 * the system's words for a code through FormatMessageW, converted to UTF-8. Each result keeps
 * Source::Windows and the raw code, so systemReasonText can later word a code the table does not
 * list.
 */
#include "platform/FileError.h"

#include <windows.h>

#include <algorithm>
#include <array>

#include "platform/WideText.h"

namespace mhe {
namespace {

// One row of the table: a GetLastError code and the kind it is reported as; several codes may
// share a kind.
struct ErrorReason {
  DWORD code;
  FileError::Kind reason;
};

// The reason for a failed call, from the system's error code; any code not
// listed is Other.
constexpr std::array kErrorReasons{
    ErrorReason{ERROR_FILE_NOT_FOUND, FileError::NotFound},
    ErrorReason{ERROR_PATH_NOT_FOUND, FileError::NotFound},
    ErrorReason{ERROR_INVALID_NAME, FileError::NotFound},
    ErrorReason{ERROR_INVALID_DRIVE, FileError::NotFound},
    ErrorReason{ERROR_BAD_NETPATH, FileError::NotFound},
    ErrorReason{ERROR_BAD_NET_NAME, FileError::NotFound},
    ErrorReason{ERROR_FILENAME_EXCED_RANGE, FileError::NameTooLong},
    ErrorReason{ERROR_CANT_RESOLVE_FILENAME, FileError::LinkLoop},
    ErrorReason{ERROR_ACCESS_DENIED, FileError::AccessDenied},
    ErrorReason{ERROR_WRITE_PROTECT, FileError::ReadOnlyFileSystem},
    ErrorReason{ERROR_SHARING_VIOLATION, FileError::Locked},
    ErrorReason{ERROR_LOCK_VIOLATION, FileError::Locked},
    ErrorReason{ERROR_DISK_FULL, FileError::NoSpace},
    ErrorReason{ERROR_HANDLE_DISK_FULL, FileError::NoSpace},
    ErrorReason{ERROR_CRC, FileError::InputOutput},
    ErrorReason{ERROR_IO_DEVICE, FileError::InputOutput},
    ErrorReason{ERROR_READ_FAULT, FileError::InputOutput},
    ErrorReason{ERROR_WRITE_FAULT, FileError::InputOutput},
    ErrorReason{ERROR_SECTOR_NOT_FOUND, FileError::InputOutput},
    ErrorReason{ERROR_NOT_READY, FileError::InputOutput},
    ErrorReason{ERROR_GEN_FAILURE, FileError::InputOutput},
    ErrorReason{ERROR_ALREADY_EXISTS, FileError::AlreadyExists},
    ErrorReason{ERROR_FILE_EXISTS, FileError::AlreadyExists},
};

}  // namespace

FileError errorOfSystemCode(unsigned long code) {
  // The search matches on ErrorReason::code through the projection, so the first row with that
  // code wins.
  const auto found = std::ranges::find(kErrorReasons, code, &ErrorReason::code);
  // System error codes are below 16000, and fit an int.
  return {found == kErrorReasons.end() ? FileError::Other : found->reason, FileError::Source::Windows,
          static_cast<int>(code)};
}

std::string windowsErrorText(unsigned long code) {
  // Longer words than these fail, and the code goes without them.
  std::array<wchar_t, 1024> words{};
  // No arguments are passed, so inserts are ignored; language 0 lets the system choose.
  // FormatMessageW returns 0 on failure, leaving the view empty.
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                      words.data(), static_cast<DWORD>(words.size()), nullptr);
  // The length excludes the terminating null; any trailing line end is left for asPhrase to trim.
  return toUtf8(std::wstring_view(words.data(), length));
}

}  // namespace mhe
