#include "platform/FileError.h"

#include <cerrno>
#include <system_error>

namespace mhe {
namespace {

FileError::Kind kindOf(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR: return FileError::NotFound;
    case ELOOP: return FileError::LinkLoop;
    case ENAMETOOLONG: return FileError::NameTooLong;
    case EACCES:
    case EPERM: return FileError::AccessDenied;
    case EROFS: return FileError::ReadOnlyFileSystem;
    case EISDIR: return FileError::IsFolder;
    case ENXIO:
    case ENODEV: return FileError::NotRegularFile;
    case ETXTBSY:
    case EAGAIN: return FileError::Locked;  // EAGAIN: another program holds a lease on the file
    case EEXIST: return FileError::AlreadyExists;
#ifdef EDQUOT
    case EDQUOT:
#endif
    case ENOSPC: return FileError::NoSpace;
    case EIO: return FileError::InputOutput;
    default: return FileError::Other;
  }
}

// The system's words without the line end or the full stop some of them
// end in, so that they read as a phrase.
std::string asPhrase(std::string words) {
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' || words.back() == '.'))
    words.pop_back();
  return words;
}

}  // namespace

FileError errorOf(int code) { return {kindOf(code), FileError::Source::CLibrary, code}; }

std::string systemReasonText(const FileError& error) {
  switch (error.source) {
    case FileError::Source::None: break;
    case FileError::Source::CLibrary: return asPhrase(std::generic_category().message(error.code));
#ifdef _WIN32
    case FileError::Source::Windows: return asPhrase(windowsErrorText(static_cast<unsigned long>(error.code)));
#endif
  }
  return {};
}

}  // namespace mhe
