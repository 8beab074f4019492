// Why a call on a file or a folder failed, told the same way whatever the
// system; editor/Messages.h words it for the user.
#pragma once

#include <string>

namespace mhe {

// Why a file or a folder could not be opened, listed, read or written, as the
// system said: the one error every result below the front-ends carries. It
// holds the system's own code when the error came from one, so that a code
// the program has no words for can still be told in the system's words.
struct FileError {
  enum class Kind {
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
    Other,  // a code not listed above, or no code at all
  };
  using enum Kind;

  // Whose numbering the code is in: on Windows the C library's own calls set
  // errno too, beside the system's GetLastError codes. In a web page errors
  // come from the browser, with no code.
  enum class Source : unsigned char {
    None,
    CLibrary,  // errno
#ifdef _WIN32
    Windows,  // GetLastError's
#endif
  };

  Kind kind = None;
  Source source = Source::None;
  int code = 0;  // the system's code, when source says whose

  constexpr FileError(Kind why = None) : kind(why) {}
  constexpr FileError(Kind why, Source from, int systemCode) : kind(why), source(from), code(systemCode) {}

  // An error is what its kind says, whatever the code.
  friend constexpr bool operator==(const FileError& error, Kind why) { return error.kind == why; }
};

// The FileError of a C library call's errno (on Windows too, for the C
// library's own calls), holding the code; Other for a code not listed.
FileError errorOf(int code);

#ifdef _WIN32
// The FileError of a Windows error code (GetLastError's), holding the code;
// Other for a code not listed.
FileError errorOfSystemCode(unsigned long code);
// The system's words for a Windows error code, as FormatMessage gives them.
std::string windowsErrorText(unsigned long code);
#endif

// The system's own words for the error's code, as a phrase without a full
// stop ("Stale file handle"); empty when the error holds no code or the
// system has no words for it.
std::string systemReasonText(const FileError& error);

}  // namespace mhe
