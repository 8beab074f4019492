// Opening a regular file without being held up or flooded by whatever stands
// at the path instead (a header file, a registry file, a launcher's
// settings). Linux only.
#pragma once

#include <sys/stat.h>

#include <string>

namespace mhe {

// Opens the regular file at `path` (a link to one is followed) with `flags`
// (O_RDONLY or O_RDWR, with O_CLOEXEC, O_NOCTTY and O_NONBLOCK added, which
// last changes nothing for a regular file), after looking at what stands at
// the path: a folder, a FIFO, a device or a socket is not opened, so nothing
// blocks and a program waiting to write into a FIFO stays waiting. `looked`
// gets what was looked at. Returns the descriptor, or -1 with errno set:
// EISDIR for a folder, ENXIO for any other file that is not a regular one.
// Something else may be put at the path in the moment between the look and
// the open (and a FIFO's writer is then let through, though nothing waits):
// the caller checks with isFileLookedAt() that the file opened is the one
// looked at before using it.
int openRegularFile(const std::string& path, int flags, struct stat& looked);

// Whether the open file `fd` is the file that was `looked` at (the same
// device and inode); `status` gets its facts now. When it is not, errno is
// ENXIO (or the error of fstat).
bool isFileLookedAt(int fd, const struct stat& looked, struct stat& status);

// As openRegularFile() and isFileLookedAt() together, for a file whose
// folder's listing said it is a regular file of device `device` and inode
// `inode`: the listing stands for the look, which saves a call per file of
// a folder. The file opened must then be a regular file of that identity;
// any other (an entry put in the listed one's place since, or a file system
// that numbers an entry differently from its file, as an overlay may) is
// closed again and the path is looked at and opened as openRegularFile()
// does. `status` gets the opened file's facts. Returns the descriptor, or -1
// with errno set.
int openListedRegularFile(const std::string& path, int flags, dev_t device, ino_t inode, struct stat& status);

}  // namespace mhe
