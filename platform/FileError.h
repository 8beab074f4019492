// Why a call on a file or a folder failed, told the same way whatever the
// system; editor/Messages.h words it for the user.
#pragma once

namespace mhe {

// Why a file or a folder could not be opened, listed, read or written, as the
// system said: the one error every result below the front-ends carries.
enum class FileError {
  None,
  NotFound,      // no such file or folder
  AccessDenied,  // permission denied
  ReadOnlyFile,  // opened for saving, a file with no write permission or the read-only attribute
  Locked,        // another program holds the file
  IsFolder,
  NotRegularFile,      // a FIFO, device or socket
  LinkLoop,            // symbolic links that lead round in a circle
  NameTooLong,         // the path or one of its names is longer than allowed
  ReadOnlyFileSystem,  // opened for saving on a read-only file system
  NoSpace,             // the disk or the user's quota is full
  InputOutput,         // the device failed
  ShortWrite,          // a write took only part of the bytes
  AlreadyExists,       // a new file's name is taken
  InvalidDataType,     // a registry value of a type that holds no text
  UnreadableData,      // a registry value whose data cannot be read as text
  // In a web page: another program changed the file while a save was
  // writing it, and the browser put nothing in its place.
  ChangedDuringSave,
  // In a web page: the file the user picked changed on disk, and the
  // browser no longer reads it; only a new pick does.
  ChangedSincePicked,
  Other,
};

// The FileError of a C library call's errno (on Windows too, for the C
// library's own calls); Other for a code not listed.
FileError errorOf(int code);

#ifdef _WIN32
// The FileError of a Windows error code (GetLastError's); Other for a code
// not listed.
FileError errorOfSystemCode(unsigned long code);
#endif

}  // namespace mhe
