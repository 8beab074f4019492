#include "platform/FileError.h"

#include <cerrno>

namespace mhe {

FileError errorOf(int code) {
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

}  // namespace mhe
